// Painting a picture fitted and centred in a box of fixed size.
#include "Thumbnail.h"

#include <QPainter>

namespace QMViewer {

namespace {

qreal validRatio(qreal ratio)
{
    return ratio > 0 ? ratio : 1;
}

QSize devicePixels(int w, int h, qreal ratio)
{
    return QSize(qRound(w * validRatio(ratio)), qRound(h * validRatio(ratio)));
}

} // namespace

Thumbnail::Thumbnail()
    : QPixmap(30, 30)
{
}

Thumbnail::Thumbnail(int w, int h, qreal ratio)
    : QPixmap(devicePixels(w, h, ratio))
{
    setDevicePixelRatio(validRatio(ratio));
}

Thumbnail::Thumbnail(int w, int h, const QPixmap& picture, qreal ratio)
    : Thumbnail(w, h, ratio)
{
    // An empty picture leaves the box grey.
    drawCentered(picture.isNull() ? QPixmap() : picture.scaled(QPixmap::size(), Qt::KeepAspectRatio, Qt::FastTransformation));
}

Thumbnail::Thumbnail(int w, int h, const QImage& picture, qreal ratio)
    : Thumbnail(w, h, ratio)
{
    drawCentered(picture.isNull() ? QPixmap()
                                  : QPixmap::fromImage(picture.scaled(QPixmap::size(), Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation)));
}

void Thumbnail::drawCentered(const QPixmap& picture)
{
    // An empty box (a zero-sized area or picture) has nothing to paint on.
    if (isNull())
        return;
    // Painted pixel for pixel: a painter on a pixmap of ratio 2 would draw
    // in logical pixels, and a picture of ratio 2 would be drawn at half
    // its pixels. The box takes its ratio back once painted.
    const qreal ratio = devicePixelRatio();
    setDevicePixelRatio(1);
    QPixmap pixels = picture;
    pixels.setDevicePixelRatio(1);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
    painter.drawRect(0, 0, width(), height());
    if (!pixels.isNull()) {
        // The callers pass a picture already fitted to the box; the scaling
        // then keeps its size and costs nothing (Qt hands back the pixmap).
        const QPixmap fitted = pixels.scaled(width(), height(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted);
    }
    painter.end();
    setDevicePixelRatio(ratio);
}

} // namespace QMViewer
