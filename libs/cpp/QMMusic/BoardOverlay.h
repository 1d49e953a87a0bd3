#pragma once

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;
class QRect;

namespace QMMusic {

// A board's overlay as its file keeps it: only the part of the board that
// holds marks, with the part's place on the board picture and the board
// picture's size in the PNG text key PlaceKey ("x,y,width,height"). A whole
// overlay of a 1600 x 388 board is mostly transparent, and reading it took a
// board's first press of a note 20-30 ms; the part is a tenth of that on
// average. A file without the key, or with a key that makes no sense for
// it, is a whole overlay: placed at the origin of a board of its own size.
class BoardOverlay
{
public:
    static constexpr const char* PlaceKey = "BoardPlace";

    // Nothing: nothing is drawn and the whole overlay is null.
    BoardOverlay() = default;
    // Reads the file: its pixels as QPixmap(path) does (Qt's pixmap cache
    // included), its place from the file's header.
    explicit BoardOverlay(const QString& path);

    bool isNull() const { return m_part.isNull(); }
    const QPixmap& part() const { return m_part; }
    QPoint place() const { return m_place; }
    QSize boardSize() const { return m_boardSize; }

    // The same place on the same board with another picture of the part's
    // pixel size (the training hint cut out of it); a picture of another
    // size leaves nothing to draw.
    BoardOverlay withPart(const QPixmap& part) const;

    // Draws as the whole overlay would be drawn over rect: scaled with smooth
    // transformation to rect's size times dpr (each product truncated),
    // keeping its proportions, and that stretched over rect. Only the part is
    // scaled, and drawn where the whole would have it.
    void draw(QPainter& painter, const QRect& rect, qreal dpr) const;

    // For the picture generator: the part of a whole overlay that holds
    // every pixel that is not fully transparent, with a margin of two
    // transparent pixels where the picture has room, its edges on even
    // pixels (so that the usual halving lands the part on whole pixels), and
    // its place in PlaceKey. An overlay without marks keeps a 2 x 2 corner.
    static QImage trimmed(const QImage& whole);

private:
    QPixmap m_part;
    QPoint m_place;
    QSize m_boardSize;
};

} // namespace QMMusic
