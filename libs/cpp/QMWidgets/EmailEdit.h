#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace QMWidgets {

// An e-mail address field with two send buttons (an e-card and a mail),
// enabled only while the text is a whole e-mail address. Sending is the
// host's business.
class EmailEdit : public QWidget
{
    Q_OBJECT
public:
    explicit EmailEdit(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

signals:
    void sendEmail(QString text);
    void sendECard(QString text);
    void textChanged(QString text);

protected slots:
    void slotSendEmail();
    void slotSendECard();
    void slotTextChanged();

private:
    void validate();

    QLineEdit* lineEdit;
    QPushButton* cardButton;
    QPushButton* emailButton;
};

} // namespace QMWidgets
