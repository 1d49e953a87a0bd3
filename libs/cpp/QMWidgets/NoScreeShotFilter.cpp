/*
 * Turns a key press on a watched object into hiding the parent's children.
 */
#include "NoScreeShotFilter.h"

#include "NoScreenShotWidget.h"

#include <QEvent>

namespace QMWidgets {

NoScreeShotFilter::NoScreeShotFilter(QObject* parent)
    : QObject(parent)
{
}

bool NoScreeShotFilter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (parent())
        NoScreenShotWidget::setChildrenVisible(parent(), false);
    // The key press stops here even without a parent.
    return true;
}

} // namespace QMWidgets
