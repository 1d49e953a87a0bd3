#include "JoinReminderDialog.h"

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

    m_extraRow->addStretch(1);
    m_extraRow->addWidget(new JoinWidget);
    m_extraRow->addStretch(1);
}

} // namespace QMWidgets
