/*
 * Wraps a page in a frame whose horizontal layout supplies the margin.
 */
#include "MobileSimulator.h"

#include <QHBoxLayout>

namespace QMWidgets {

MobileSimulator::MobileSimulator(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("MobileSimulator"));
    simulatorLayout = new QHBoxLayout(this);
    simulatorLayout->setContentsMargins(5, 5, 5, 5);
    simulatorLayout->setSpacing(3);
}

void MobileSimulator::setWidget(QWidget* widget)
{
    pageWidget = widget;
    // The layout belongs to this frame, so adding the page also makes the frame its parent.
    simulatorLayout->addWidget(widget);
}

} // namespace QMWidgets
