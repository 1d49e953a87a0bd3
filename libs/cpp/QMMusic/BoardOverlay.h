#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

class QPainter;

namespace QMMusic {

// A board's overlay as its file keeps it: only the pieces of the board that
// hold marks, side by side in one picture, with the board picture's size and
// each piece's place in the PNG text key PlaceKey
// ("width,height;x,y,w,h;x,y,w,h..."; the pieces lie left to right in the
// file in that order, from its top). A whole overlay of a 1600 x 388 board is
// mostly transparent, and reading it made a board's first press of a note
// take 20-30 ms; a note's marks lie far apart on a neck, so even their
// bounding box is up to a quarter of the board. A file without the key, or
// with a key that does not fit it, is a whole overlay: one piece at the
// origin of a board of its own size.
class BoardOverlay
{
public:
    static constexpr const char* PlaceKey = "BoardPlace";

    // A piece: where it lies in the file's picture and where on the board.
    struct Piece
    {
        QRect source;
        QPoint place;
    };

    // Nothing: nothing is drawn.
    BoardOverlay() = default;
    // Reads the file: its pixels as QPixmap(path) does (Qt's pixmap cache
    // included), its pieces from the file's header.
    explicit BoardOverlay(const QString& path);

    bool isNull() const { return m_pixmap.isNull(); }
    QSize boardSize() const { return m_boardSize; }
    const QPixmap& pixmap() const { return m_pixmap; }
    const QVector<Piece>& pieces() const { return m_pieces; }

    // The smallest rectangle of the board that holds every piece, and the
    // pieces assembled in it (transparent between them): what the training
    // hint cuts its band from.
    QRect span() const;
    QPixmap spanPicture() const;
    // The same board with one piece, picture, over the span (the training
    // hint cut out of spanPicture); a picture of another size than the span
    // leaves nothing to draw.
    BoardOverlay withSpanPicture(const QPixmap& picture) const;

    // Draws as the whole overlay would be drawn over rect: scaled with smooth
    // transformation to rect's size times dpr (each product truncated),
    // keeping its proportions, and that stretched over rect. Only the pieces
    // are scaled, and each is drawn where the whole would have it.
    void draw(QPainter& painter, const QRect& rect, qreal dpr) const;

    // For the picture generator: the pieces of a whole overlay that hold its
    // pixels that are not fully transparent (touching marks share a piece),
    // each with a margin of two transparent pixels where the picture has
    // room and its edges on even pixels, so that the usual halving lands a
    // piece on whole pixels; pieces that would overlap are one piece. An
    // overlay without marks keeps a 2 x 2 corner.
    static QImage packed(const QImage& whole);

private:
    QPixmap m_pixmap;
    QVector<Piece> m_pieces;
    QSize m_boardSize;
};

} // namespace QMMusic
