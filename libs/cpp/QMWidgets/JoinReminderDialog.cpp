#include "JoinReminderDialog.h"

#include "DialogLayout.h"
#include "JoinWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace QMWidgets {

JoinReminderDialog::JoinReminderDialog(QWidget* parent)
    : ReminderDialog(parent)
{
    setWindowTitle(tr("Join Us"));
    // The join buttons carry their own heading.
    m_messageLabel->hide();
    m_firstLaterButton->hide();
    m_nowButton->hide();

    addCentred(m_extraRow, new JoinWidget);
}

} // namespace QMWidgets
