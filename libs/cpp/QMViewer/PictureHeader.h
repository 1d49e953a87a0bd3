#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

namespace QMViewer {

// What a picture file announces about its size, read before anything is
// decoded: a file of a few dozen bytes can announce a picture of
// gigabytes, which a decoder would then allocate and fill.
class PictureHeader
{
public:
    // The size a decoder would make of the picture in `path`: what the
    // header says, for a GIF the larger of its screen and its first frame.
    // Invalid when the file tells no size.
    static QSize announcedSize(const QString& path);
    // The same for a picture already open (or held in a buffer), read from
    // its start; the device is left where it was.
    static QSize announcedSize(QIODevice& file);

    // The picture in `path` when that is a regular file (reading a named
    // pipe would wait for ever) whose header announces a size of at most
    // `maximumPixels` pixels; a null picture otherwise.
    static QImage read(const QString& path, qint64 maximumPixels);

    // "jpeg", "png", "bmp", "gif" or "tiff" as the first bytes of `file`
    // say, without reading past them; empty for anything else.
    static QByteArray formatOf(QIODevice& file);
};

} // namespace QMViewer
