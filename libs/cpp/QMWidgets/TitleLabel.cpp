#include "TitleLabel.h"

#include <QMouseEvent>

namespace QMWidgets {

TitleLabel::TitleLabel(QWidget* parent)
    : QLabel(parent)
{
}

TitleLabel::~TitleLabel()
{
    delete overlay.data();
}

void TitleLabel::setOverlayWidget(QWidget* widget, const QPoint& offset)
{
    if (overlay == widget) {
        overlayOffset = offset;
        placeOverlay();
        return;
    }
    delete overlay.data();
    overlay = widget;
    overlayOffset = offset;
    if (!overlay)
        return;
    // A floating window of its own, kept by the label.
    overlay->setParent(this, Qt::ToolTip);
    placeOverlay();
    if (isVisible())
        overlay->show();
}

QWidget* TitleLabel::overlayWidget() const { return overlay; }

void TitleLabel::placeOverlay()
{
    if (overlay)
        overlay->move(mapToGlobal(overlayOffset));
}

void TitleLabel::mousePressEvent(QMouseEvent* event)
{
    pressPos = event->localPos().toPoint();
    QLabel::mousePressEvent(event);
}

void TitleLabel::mouseMoveEvent(QMouseEvent* event)
{
    // The label's own place in its parent counts too, or the window would
    // jump by that much at the first move.
    if (QWidget* window = parentWidget())
        window->move(event->globalPos() - pressPos - pos());
    placeOverlay();
    QLabel::mouseMoveEvent(event);
}

void TitleLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    placeOverlay();
}

void TitleLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (overlay) {
        placeOverlay();
        overlay->show();
    }
}

void TitleLabel::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    if (overlay)
        overlay->hide();
}

} // namespace QMWidgets
