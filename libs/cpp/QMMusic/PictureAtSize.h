#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace QMMusic {

// Reads a picture file at the size a page draws it rather than whole: a
// page's large instrument pictures are shown at a fraction of their size,
// and decoding all of their pixels made windows slow to open and held
// megabytes nobody saw.
class PictureAtSize
{
public:
    // The picture of `fileName` scaled to `size` by `mode` (exactly `size`
    // for Qt::IgnoreAspectRatio, otherwise the picture's own proportions
    // fitted into or covering it), read at no more than that. A null
    // picture for a missing or unreadable file or an empty size.
    static QImage read(const QString& fileName, const QSize& size, Qt::AspectRatioMode mode);

    // The size `fileName` announces, without decoding it; invalid when it
    // cannot be read.
    static QSize sourceSize(const QString& fileName);
};

} // namespace QMMusic
