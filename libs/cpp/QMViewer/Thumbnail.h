#pragma once

#include <QImage>
#include <QPixmap>

namespace QMViewer {

// A picture fitted into a box of a fixed size and centred on dark grey. The
// size is fixed when it is made and the content is painted once, there.
class Thumbnail : public QPixmap
{
public:
    Thumbnail();
    Thumbnail(int w, int h);
    // Fast scaling: pixmaps come from screens and previews, where speed
    // matters more than smoothness.
    Thumbnail(int w, int h, const QPixmap& picture);
    Thumbnail(int w, int h, const QImage& picture);

    // Fills the box with dark grey and draws the picture, fitted to the box,
    // centred in it; transparent parts of the picture show the grey.
    void drawCentered(const QPixmap& picture);
};

} // namespace QMViewer
