/*
 * Turns a checkable button's state changes into separate on and off signals.
 */
#include "CheckButton.h"

namespace QMWidgets {

CheckButton::CheckButton(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setChecked(false);
    // toggled also fires when code changes the state through setChecked().
    connect(this, &QPushButton::toggled, this, &CheckButton::slotClicked);
}

void CheckButton::slotClicked(bool checked)
{
    if (checked)
        emit onClicked();
    else
        emit offClicked();
}

} // namespace QMWidgets
