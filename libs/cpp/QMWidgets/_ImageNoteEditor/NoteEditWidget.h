#pragma once

#include <QWidget>

class QPushButton;
class QTextEdit;

namespace QMWidgets {

// The small editor a text note is typed into, placed over the picture by the
// work area. Its buttons carry no text; the host's style sheet gives them
// pictures by object name.
class NoteEditWidget : public QWidget
{
    Q_OBJECT
public:
    explicit NoteEditWidget(QWidget* parent = nullptr);

    // Shows the widget, the text field and the two answer buttons, then puts
    // the focus into the text field.
    void showEditor();
    void hideEditor();

    QTextEdit* textEdit() const;
    qreal fontPointSize() const;

signals:
    void cancelClicked();
    void okClicked();

private slots:
    void slotIncrease();
    void slotDecrease();

private:
    void changePointSize(int delta);

    QTextEdit* m_textEdit = nullptr;
    QPushButton* m_accept = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace QMWidgets
