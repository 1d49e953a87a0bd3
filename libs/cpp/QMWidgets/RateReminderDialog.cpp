/*
 * Turns the base dialog into a rating request by dropping one "later" button, naming the "now"
 * button and completing the message markup.
 */
#include "RateReminderDialog.h"

#include <QLabel>
#include <QPushButton>

namespace QMWidgets {

RateReminderDialog::RateReminderDialog(QWidget* parent)
    : ReminderDialog(parent)
{
    m_secondLaterButton->hide();
    m_nowButton->setText(tr("&Rate It Now"));
    m_messageLabel->setText(m_messageLabel->text() + tr("<br>please rate it in the App Store.<br>Thanks!")
                            + messageEnd());
    m_nowButton->setFocus(Qt::OtherFocusReason);
}

} // namespace QMWidgets
