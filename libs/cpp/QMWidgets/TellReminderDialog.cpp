/*
 * Turns the general reminder into a share request by extending its message, hiding two of its
 * buttons and adding the share buttons.
 */
#include "TellReminderDialog.h"

#include "DialogLayout.h"
#include "TellWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace QMWidgets {

TellReminderDialog::TellReminderDialog(QWidget* parent)
    : ReminderDialog(parent)
{
    setWindowTitle(tr("Share"));
    // Keeps the text already in the label.
    m_messageLabel->setText(m_messageLabel->text() + tr("<br>Share it with Your Friends.<br>Thanks!")
                            + messageEnd());
    m_firstLaterButton->hide();
    m_nowButton->hide();

    addCentred(m_extraRow, new TellWidget);
}

} // namespace QMWidgets
