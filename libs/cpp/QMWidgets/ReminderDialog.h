#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace QMWidgets {

// The common frame of the reminders: the application picture, a message and
// the answer buttons. It records which answer the user gave.
class ReminderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReminderDialog(QWidget* parent = nullptr);

    // 1 now, 2 maybe later, 3 never ask again, 0 closed without an answer.
    int choice() const;

protected:
    void focusInEvent(QFocusEvent* event) override;

    // Closes the heading the base opened and the centring.
    QString messageEnd() const;

    QLabel* m_messageLabel = nullptr;
    int m_choice = 0;
    QPushButton* m_nowButton = nullptr;
    QPushButton* m_firstLaterButton = nullptr;
    QPushButton* m_secondLaterButton = nullptr;
    QPushButton* m_neverButton = nullptr;
    QHBoxLayout* m_extraRow = nullptr;
    QLabel* m_logoLabel = nullptr;

private slots:
    void slotNow();
    void slotMaybeLater();
    void slotNeverAskMeAgain();
};

} // namespace QMWidgets
