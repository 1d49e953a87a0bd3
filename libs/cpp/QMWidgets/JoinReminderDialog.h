#pragma once

#include "ReminderDialog.h"

namespace QMWidgets {

// Invites the user to the community pages, with the join buttons.
class JoinReminderDialog : public ReminderDialog
{
    Q_OBJECT
public:
    explicit JoinReminderDialog(QWidget* parent = nullptr);
};

} // namespace QMWidgets
