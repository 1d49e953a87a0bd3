#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QIODevice>
#include <QSize>
#include <QString>

namespace QMViewer {

// What a picture file announces about itself, read before anything is
// decoded: a file of a few dozen bytes can announce a picture of
// gigabytes, which a decoder would then allocate and fill, and a camera's
// file stores its pixels on their side with a note on how to turn them.
class PictureHeader
{
public:
    // What decoding a picture would cost and make, from its header alone.
    struct Facts
    {
        // "jpeg", "png", "bmp", "gif" or "tiff"; empty for anything else
        // (and "svg" where a caller fills in a drawing's facts).
        QByteArray format;
        // The pixels as the file stores them, and as they are shown: turned
        // as the file's orientation says (EXIF), so a portrait photograph
        // stored on its side is higher than wide here.
        QSize storedSize;
        QSize size;
        QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
        // The format Qt decodes into (QImage::Format_Invalid when the reader
        // does not tell).
        QImage::Format decodedFormat = QImage::Format_Invalid;
        // JPEG: progressive (every coefficient of the picture is kept until
        // its last scan), its scans, and the 8 x 8 blocks all its scans walk.
        bool progressive = false;
        int scans = 0;
        qint64 coefficientBytes = 0;
        qint64 scanBlocks = 0;
        // TIFF: the largest strip or tile of any page, as its decoder holds
        // it unpacked (a 16 x 16 picture may be stored in one tile of a
        // gigabyte), and the pages.
        qint64 largestChunkBytes = 0;
        int pages = 0;

        bool turned() const { return transformation & QImageIOHandler::TransformationRotate90; }
    };

    // The memory a decode may take: above it a picture is refused, whatever
    // its pixel count, before it is decoded.
    static constexpr qint64 memoryBudget = 512LL * 1024 * 1024;
    // A progressive JPEG's decoder walks every block of the picture once per
    // scan; a few kilobytes of empty scans make that minutes. Photographs
    // stay far below this (ten scans of 100 megapixels walk some 20 million).
    static constexpr qint64 maximumScanBlocks = 256LL * 1024 * 1024;
    // A TIFF of more pages is not read: its decoder walks them all.
    static constexpr int maximumPages = 4096;

    // The facts of the picture in `file` (read from its start; the device is
    // left where it was). An empty format when it is none of those above.
    static Facts facts(QIODevice& file);
    // The bytes a decode of `facts`'s picture fitted to `shown` (upright;
    // empty for its own size) would take at its peak: the decoded pixels,
    // a progressive JPEG's coefficients, the copies that scaling, converting
    // and turning make.
    static qint64 decodedBytes(const Facts& facts, const QSize& shown);

    // The size a decoder would make of the picture in `path`, upright: what
    // the header says, for a GIF the larger of its screen and its first
    // frame. Invalid when the file tells no size.
    static QSize announcedSize(const QString& path);
    // The same for a picture already open (or held in a buffer), read from
    // its start; the device is left where it was.
    static QSize announcedSize(QIODevice& file);

    // The picture in `path`, upright, when that is a regular file (reading a
    // named pipe would wait for ever) of one of the formats above whose
    // header announces at most `maximumPixels` pixels and whose decode fits
    // the memory budget; a null picture otherwise.
    static QImage read(const QString& path, qint64 maximumPixels);

    // "jpeg", "png", "bmp", "gif" or "tiff" as the first bytes of `file`
    // say, without reading past them; empty for anything else.
    static QByteArray formatOf(QIODevice& file);
    // Whether `file` starts as an SVG drawing does (an XML declaration, a
    // comment or a doctype, then an <svg> element).
    static bool isDrawing(QIODevice& file);
};

} // namespace QMViewer
