#include "Thumbnail.h"

#include <QPainter>

namespace QMViewer {

Thumbnail::Thumbnail()
    : QPixmap(30, 30)
{
}

Thumbnail::Thumbnail(int w, int h)
    : QPixmap(w, h)
{
}

Thumbnail::Thumbnail(int w, int h, const QPixmap& picture)
    : QPixmap(w, h)
{
    // An empty picture leaves the box grey.
    drawCentered(picture.isNull() ? QPixmap() : picture.scaled(w, h, Qt::KeepAspectRatio, Qt::FastTransformation));
}

Thumbnail::Thumbnail(int w, int h, const QImage& picture)
    : QPixmap(w, h)
{
    drawCentered(picture.isNull()
                     ? QPixmap()
                     : QPixmap::fromImage(picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void Thumbnail::drawCentered(const QPixmap& picture)
{
    // An empty box (a zero-sized area or picture) has nothing to paint on.
    if (isNull())
        return;
    const int dx = (width() - picture.width()) / 2;
    const int dy = (height() - picture.height()) / 2;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
    painter.drawRect(0, 0, width(), height());
    if (!picture.isNull()) {
        // The callers pass a picture already fitted to the box; the scaling
        // then keeps its size and costs nothing.
        const QPixmap fitted = picture.size() == size()
            ? picture
            : picture.scaled(width(), height(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(dx, dy, fitted);
    }
    painter.end();
}

} // namespace QMViewer
