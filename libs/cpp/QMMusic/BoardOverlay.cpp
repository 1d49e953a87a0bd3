/*
 * Stores a large, mostly transparent overlay as a strip of small pieces and draws them back at
 * their places on the board. packed() cuts a whole picture into pieces and writes their places
 * into the image's text; the constructor reads that text back, and draw() scales each piece to the
 * shown board. Piece places are in board pixels, piece sources in pixels of the strip. A picture
 * without a usable text counts as one piece covering the whole board.
 */
#include "BoardOverlay.h"

#include <QImageReader>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace QMMusic {

namespace {

// A key listing more pieces than this is refused.
constexpr int kMostPieces = 1024;

// Succeeds only with exactly count whole numbers from 0 to 100000. After a failure, values may be
// partly written.
bool readNumbers(const QString& text, int count, int* values)
{
    const QStringList fields = text.split(',');
    if (fields.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        values[i] = fields[i].trimmed().toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 100000)
            return false;
    }
    return true;
}

// The board's size and the pieces from the key, when they fit the file's
// picture and the board: a damaged or foreign key leaves a whole overlay.
bool readPieces(const QString& text, const QSize& fileSize, QSize* boardSize,
                QVector<BoardOverlay::Piece>* pieces)
{
    // The form is "width,height;x,y,w,h;...", the board first and then at least one piece.
    const QStringList parts = text.split(';');
    int board[2];
    if (parts.size() < 2 || parts.size() > kMostPieces + 1 || !readNumbers(parts[0], 2, board))
        return false;
    const QRect boardRect(0, 0, board[0], board[1]);
    const QRect fileRect(QPoint(0, 0), fileSize);
    if (boardRect.isEmpty())
        return false;
    // Collected locally, so the caller's values stay untouched when a later piece fails.
    QVector<BoardOverlay::Piece> read;
    int column = 0;
    for (int i = 1; i < parts.size(); ++i) {
        int v[4];
        if (!readNumbers(parts[i], 4, v) || v[2] == 0 || v[3] == 0)
            return false;
        const QRect place(v[0], v[1], v[2], v[3]);
        // The key holds no strip position: pieces stand side by side from the left, so each one's
        // column is the sum of the widths before it. Changing the order of the key would shift the
        // sources.
        const QRect source(column, 0, v[2], v[3]);
        if (!boardRect.contains(place) || !fileRect.contains(source))
            return false;
        read.append({source, place.topLeft()});
        column += v[2];
    }
    *boardSize = boardRect.size();
    *pieces = read;
    return true;
}

// Bounding boxes of the groups of touching pixels that are not fully
// transparent (eight neighbours).
QVector<QRect> markBoxes(const QImage& image)
{
    const int width = image.width(), height = image.height();
    std::vector<char> seen(size_t(width) * size_t(height), 0);
    auto marked = [&](int x, int y) {
        return qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]) != 0;
    };
    QVector<QRect> boxes;
    // An explicit stack rather than recursion, so a large mark cannot exhaust the call stack.
    std::vector<QPoint> stack;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (seen[size_t(y) * width + x] || !marked(x, y))
                continue;
            QRect box(x, y, 1, 1);
            seen[size_t(y) * width + x] = 1;
            stack.push_back(QPoint(x, y));
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                box |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx, ny = p.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        char& s = seen[size_t(ny) * width + nx];
                        if (!s && marked(nx, ny)) {
                            // Marked when pushed, not when popped, so no pixel enters the stack
                            // twice.
                            s = 1;
                            stack.push_back(QPoint(nx, ny));
                        }
                    }
            }
            boxes.append(box);
        }
    }
    return boxes;
}

// A box with its margin, its edges on even pixels, kept inside the picture.
QRect evenBox(const QRect& box, const QSize& size)
{
    const QRect wide = box.adjusted(-2, -2, 2, 2);
    const int x0 = qMax(0, wide.left() & ~1);
    const int y0 = qMax(0, wide.top() & ~1);
    const int x1 = qMin(size.width(), (wide.right() + 2) & ~1);
    const int y1 = qMin(size.height(), (wide.bottom() + 2) & ~1);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

BoardOverlay::BoardOverlay(const QString& path)
    : m_pixmap(path)
{
    if (m_pixmap.isNull())
        return;
    // The pixmap does not carry the text, so the file is opened a second time for it.
    QImageReader header(path);
    if (!readPieces(header.text(QLatin1String(PlaceKey)), m_pixmap.size(), &m_boardSize, &m_pieces)) {
        m_boardSize = m_pixmap.size();
        m_pieces = {{QRect(QPoint(0, 0), m_pixmap.size()), QPoint(0, 0)}};
    }
}

// The rectangle around all pieces in board pixels, gaps included; empty for a null overlay.
QRect BoardOverlay::span() const
{
    QRect result;
    for (const Piece& piece : m_pieces)
        result |= QRect(piece.place, piece.source.size());
    return result;
}

QPixmap BoardOverlay::spanPicture() const
{
    if (isNull())
        return QPixmap();
    const QRect area = span();
    // A single piece that fills the file already is the span, so no copy is painted.
    if (m_pieces.size() == 1 && m_pieces.first().source == m_pixmap.rect())
        return m_pixmap;
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Copies the pixels with their alpha instead of blending them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QPixmap pixmap = m_pixmap;
        // With a ratio of 2 the pieces would be drawn at half size; the result gets the ratio back
        // below.
        pixmap.setDevicePixelRatio(1.0);
        for (const Piece& piece : m_pieces)
            painter.drawPixmap(piece.place - area.topLeft(), pixmap, piece.source);
    }
    QPixmap result = QPixmap::fromImage(image);
    result.setDevicePixelRatio(m_pixmap.devicePixelRatio());
    return result;
}

// The counterpart of spanPicture(): a picture of exactly the span's size becomes one piece at the
// same place on the same board. With another size the result is a null overlay.
BoardOverlay BoardOverlay::withSpanPicture(const QPixmap& picture) const
{
    BoardOverlay result;
    const QRect area = span();
    if (isNull() || picture.size() != area.size())
        return result;
    result.m_pixmap = picture;
    result.m_pieces = {{picture.rect(), area.topLeft()}};
    result.m_boardSize = m_boardSize;
    return result;
}

// Two scales are at work: fx and fy lead from board to device pixels and set the scaled picture's
// size, sx and sy lead to the painter's units and set its place. For a 1600 x 500 board in an 800
// x 250 rect at dpr 2, a 40 x 20 piece at 400,100 keeps its 40 x 20 pixels and is drawn 20 x 10 at
// 200,50 from the rect's corner.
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
    const double sx = double(rect.width()) / m_boardSize.width();
    const double sy = double(rect.height()) / m_boardSize.height();
    for (const Piece& piece : m_pieces) {
        // At least one pixel each way, since scaling to zero would give a null pixmap and lose the
        // piece.
        const QSize size(qMax(1, qRound(piece.source.width() * fx)), qMax(1, qRound(piece.source.height() * fy)));
        // Cut out before scaling, so that smoothing cannot mix in pixels of the neighbour in the
        // strip.
        QPixmap scaled = (piece.source == m_pixmap.rect() ? m_pixmap : m_pixmap.copy(piece.source))
                             .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(1.0);
        const QRectF target(rect.x() + piece.place.x() * sx, rect.y() + piece.place.y() * sy,
                            piece.source.width() * sx, piece.source.height() * sy);
        painter.drawPixmap(target, scaled, QRectF(scaled.rect()));
    }
}

// Marks at 100,40 (20 x 10) and 300,60 (30 x 16) on a 1600 x 500 picture, as boxes with their
// margins, give a 50 x 16 strip with the key "1600,500;100,40,20,10;300,60,30,16".
QImage BoardOverlay::packed(const QImage& whole)
{
    if (whole.isNull())
        return whole;
    const QImage image = whole.convertToFormat(QImage::Format_ARGB32);
    QVector<QRect> boxes;
    for (const QRect& box : markBoxes(image))
        boxes.append(evenBox(box, image.size()));
    // Pieces drawn over each other would lay their shared pixels on twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < boxes.size() && !merged; ++i)
            for (int j = i + 1; j < boxes.size() && !merged; ++j)
                if (boxes[i].intersects(boxes[j])) {
                    boxes[i] |= boxes[j];
                    boxes.remove(j);
                    // Ends both loops, as the indexes no longer fit after the removal, and starts
                    // over, because the grown box may now meet one already compared.
                    merged = true;
                }
    }
    // A fully transparent picture still gets one small piece, since readPieces() refuses a key
    // without any.
    if (boxes.isEmpty())
        boxes.append(QRect(0, 0, qMin(2, image.width()), qMin(2, image.height())));
    std::sort(boxes.begin(), boxes.end(), [](const QRect& a, const QRect& b) {
        return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
    });

    int width = 0, height = 0;
    for (const QRect& box : boxes) {
        width += box.width();
        height = qMax(height, box.height());
    }
    QImage result(width, height, QImage::Format_ARGB32);
    // Leaves the space below pieces shorter than the strip transparent.
    result.fill(0);
    QString place = QStringLiteral("%1,%2").arg(image.width()).arg(image.height());
    int column = 0;
    // Pixels and key entries are written in the same order, on which readPieces() relies to find
    // the columns.
    for (const QRect& box : boxes) {
        for (int y = 0; y < box.height(); ++y) {
            const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(box.y() + y)) + box.x();
            std::copy(from, from + box.width(), reinterpret_cast<QRgb*>(result.scanLine(y)) + column);
        }
        place += QStringLiteral(";%1,%2,%3,%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        column += box.width();
    }
    result.setText(QLatin1String(PlaceKey), place);
    return result;
}

} // namespace QMMusic
