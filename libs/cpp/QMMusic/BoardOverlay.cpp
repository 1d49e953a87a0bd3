#include "BoardOverlay.h"

#include <QImageReader>
#include <QPainter>
#include <QRect>
#include <QStringList>

namespace QMMusic {

namespace {

// The part's place and the board's size from the key, when they fit the
// part: a damaged or foreign key leaves the file a whole overlay.
bool readPlace(const QString& text, const QSize& partSize, QPoint* place, QSize* boardSize)
{
    const QStringList fields = text.split(',');
    if (fields.size() != 4)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = fields[i].trimmed().toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 100000)
            return false;
    }
    const QRect board(0, 0, values[2], values[3]);
    if (board.isEmpty() || !board.contains(QRect(QPoint(values[0], values[1]), partSize)))
        return false;
    *place = QPoint(values[0], values[1]);
    *boardSize = board.size();
    return true;
}

} // namespace

BoardOverlay::BoardOverlay(const QString& path)
    : m_part(path)
{
    if (m_part.isNull())
        return;
    m_boardSize = m_part.size();
    QImageReader header(path);
    if (!readPlace(header.text(QLatin1String(PlaceKey)), m_part.size(), &m_place, &m_boardSize)) {
        m_place = QPoint();
        m_boardSize = m_part.size();
    }
}

BoardOverlay BoardOverlay::withPart(const QPixmap& part) const
{
    BoardOverlay result;
    if (isNull() || part.size() != m_part.size())
        return result;
    result.m_part = part;
    result.m_place = m_place;
    result.m_boardSize = m_boardSize;
    return result;
}

void BoardOverlay::draw(QPainter& painter, const QRect& rect, qreal dpr) const
{
    if (isNull() || rect.isEmpty())
        return;
    const QSize shown = m_boardSize.scaled(QSize(int(rect.width() * dpr), int(rect.height() * dpr)),
                                           Qt::KeepAspectRatio);
    if (shown.isEmpty())
        return;
    const double fx = double(shown.width()) / m_boardSize.width();
    const double fy = double(shown.height()) / m_boardSize.height();
    const QSize size(qMax(1, qRound(m_part.width() * fx)), qMax(1, qRound(m_part.height() * fy)));
    QPixmap scaled = m_part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1.0);
    const double sx = double(rect.width()) / m_boardSize.width();
    const double sy = double(rect.height()) / m_boardSize.height();
    const QRectF target(rect.x() + m_place.x() * sx, rect.y() + m_place.y() * sy, m_part.width() * sx,
                        m_part.height() * sy);
    painter.drawPixmap(target, scaled, QRectF(scaled.rect()));
}

QImage BoardOverlay::trimmed(const QImage& whole)
{
    if (whole.isNull())
        return whole;
    const QImage image = whole.convertToFormat(QImage::Format_ARGB32);
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    QRect part = right < 0 ? QRect(0, 0, 2, 2) : QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-2, -2, 2, 2);
    // Even edges: the left and top down, the right and bottom up (exclusive).
    const int x0 = qMax(0, part.left() & ~1);
    const int y0 = qMax(0, part.top() & ~1);
    const int x1 = qMin(image.width(), (part.right() + 2) & ~1);
    const int y1 = qMin(image.height(), (part.bottom() + 2) & ~1);
    part = QRect(x0, y0, x1 - x0, y1 - y0);
    QImage result = image.copy(part);
    result.setText(QLatin1String(PlaceKey), QStringLiteral("%1,%2,%3,%4")
                                                .arg(part.x())
                                                .arg(part.y())
                                                .arg(image.width())
                                                .arg(image.height()));
    return result;
}

} // namespace QMMusic
