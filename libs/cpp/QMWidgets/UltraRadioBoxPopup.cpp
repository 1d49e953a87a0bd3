/*
 * Hides the popup when its window is deactivated and tracks through enter and leave events whether
 * the pointer is over it.
 */
#include "UltraRadioBoxPopup.h"

#include <QEvent>

namespace QMWidgets {

UltraRadioBoxPopup::UltraRadioBoxPopup(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

bool UltraRadioBoxPopup::isHovered() const
{
    return hovered;
}

bool UltraRadioBoxPopup::event(QEvent* event)
{
    // Hiding does not consume the event; QWidget still handles it.
    if (event->type() == QEvent::WindowDeactivate)
        hide();
    return QWidget::event(event);
}

void UltraRadioBoxPopup::enterEvent(QEvent*)
{
    hovered = true;
}

void UltraRadioBoxPopup::leaveEvent(QEvent*)
{
    hovered = false;
}

} // namespace QMWidgets
