/*
 * Shows an ordinary widget through a graphics scene, so that its logical size is independent of
 * the space on the screen. The size slots and setWidget() may come in either order, as
 * applyVirtualSize() acts only once there are both a hosted widget and a valid size. Resizing this
 * widget refits the view and leaves the virtual size alone.
 */
#include "VirtualResolutionWidget.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVBoxLayout>

namespace QMWidgets {

VirtualResolutionWidget::VirtualResolutionWidget(QWidget* parent)
    : QWidget(parent)
{
    scene = new QGraphicsScene(QRectF(0, 0, 800, 800), this);
    view = new QGraphicsView(scene);
    view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPalette green = palette();
    green.setBrush(QPalette::All, backgroundRole(), QBrush(Qt::green, Qt::SolidPattern));
    setPalette(green);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
}

void VirtualResolutionWidget::setWidget(QWidget* widget)
{
    // The widget must come without a parent; the proxy made here takes ownership of it.
    proxy = scene->addWidget(widget);
    if (virtualSize.isValid()) {
        applyVirtualSize();
        return;
    }
    view->fitInView(proxy, Qt::IgnoreAspectRatio);
    proxy->setPos(0, 0);
}

VirtualResolutionWidget* VirtualResolutionWidget::instance()
{
    static VirtualResolutionWidget* shared = new VirtualResolutionWidget(nullptr);
    return shared;
}

void VirtualResolutionWidget::slotSetWidth(int w)
{
    // A size is valid once both sides are set: from -1 x -1, a width of 800 gives 800 x -1, and
    // nothing is applied until the height follows.
    virtualSize.setWidth(w);
    applyVirtualSize();
}

void VirtualResolutionWidget::slotSetHeight(int h)
{
    virtualSize.setHeight(h);
    applyVirtualSize();
}

void VirtualResolutionWidget::slotSetSize(QSize size)
{
    virtualSize = size;
    applyVirtualSize();
}

void VirtualResolutionWidget::resizeEvent(QResizeEvent* event)
{
    if (proxy) {
        view->fitInView(proxy, Qt::IgnoreAspectRatio);
        view->ensureVisible(proxy, 50, 50);
    }
    QWidget::resizeEvent(event);
}

void VirtualResolutionWidget::applyVirtualSize()
{
    // Without a hosted widget there is nothing to size yet.
    if (!proxy || !proxy->widget() || !virtualSize.isValid())
        return;
    // The size has to be set before the fit, which measures the proxy.
    proxy->widget()->setFixedSize(virtualSize);
    scene->setSceneRect(0, 0, virtualSize.width(), virtualSize.height());
    view->fitInView(proxy, Qt::IgnoreAspectRatio);
    proxy->setPos(0, 0);
}

} // namespace QMWidgets
