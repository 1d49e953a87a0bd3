// A picture fitted into a box of a fixed size, centred on dark grey.
#pragma once

#include <QImage>
#include <QPixmap>

namespace QMViewer {

// A picture fitted into a box of a fixed size and centred on dark grey. The
// size is fixed when it is made and the content is painted once, there.
//
// Sizes are logical pixels; `ratio` device pixels make one, as on the screen
// the thumbnail is drawn on, so that a dense screen shows it sharp: at ratio
// 2 an 80 x 80 thumbnail holds 160 x 160 pixels and says so in its
// devicePixelRatio(). Pictures handed in are taken as device pixels,
// whatever ratio they carry.
class Thumbnail : public QPixmap
{
public:
    Thumbnail();
    Thumbnail(int w, int h, qreal ratio = 1);
    // Fast scaling: pixmaps come from screens and previews, where speed
    // matters more than smoothness.
    Thumbnail(int w, int h, const QPixmap& picture, qreal ratio = 1);
    Thumbnail(int w, int h, const QImage& picture, qreal ratio = 1);

    // Fills the box with dark grey and draws the picture, fitted to the box,
    // centred in it; transparent parts of the picture show the grey.
    void drawCentered(const QPixmap& picture);
};

} // namespace QMViewer
