#include "CenterFilter.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QEvent>
#include <QWidget>

namespace QMWidgets {

CenterFilter::CenterFilter(QObject* parent)
    : QObject(parent)
{
}

bool CenterFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* parent = widget->parentWidget();
    QPoint target;
    if (parent && widget->isWindow()) {
        // A window's position is global: centre it over the parent as the
        // parent is placed on the screen, not from the desktop's origin.
        const QRect reference(parent->mapToGlobal(QPoint(0, 0)), parent->size());
        target = reference.topLeft()
            + QPoint(reference.width() / 2 - widget->width() / 2, reference.height() / 2 - widget->height() / 2);
    } else {
        const QWidget* reference = parent ? parent : QApplication::desktop();
        target = QPoint(reference->width() / 2 - widget->width() / 2, reference->height() / 2 - widget->height() / 2);
    }
    if (target != widget->pos())
        widget->move(target);
    return false;
}

} // namespace QMWidgets
