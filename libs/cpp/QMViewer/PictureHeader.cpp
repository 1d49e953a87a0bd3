#include "PictureHeader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace QMViewer {

namespace {

// The size Qt's GIF reader makes of a GIF: its screen, grown to hold every
// frame. Qt's reader would decode the file to tell its size, and a GIF
// of a few dozen bytes can announce a screen of gigabytes, so the blocks
// are walked here without decoding any. Invalid for a file that is no GIF.
QSize gifSize(const QByteArray& gif)
{
    if (gif.size() < 13 || !(gif.startsWith("GIF87a") || gif.startsWith("GIF89a")))
        return QSize();
    const auto byte = [&gif](int at) { return at < gif.size() ? uchar(gif.at(at)) : 0; };
    const auto word = [&byte](int at) { return int(byte(at) | (byte(at + 1) << 8)); };
    int width = word(6);
    int height = word(8);
    int at = 13;
    if (byte(10) & 0x80)
        at += 3 << ((byte(10) & 0x07) + 1);
    // Sub-blocks: a length byte, that many bytes, until a length of 0.
    const auto skipSubBlocks = [&gif, &byte](int from) {
        while (from < gif.size() && byte(from) != 0)
            from += byte(from) + 1;
        return from + 1;
    };
    while (at < gif.size()) {
        const uchar block = byte(at);
        if (block == 0x2c) {
            width = qMax(width, word(at + 1) + word(at + 5));
            height = qMax(height, word(at + 3) + word(at + 7));
            const uchar flags = byte(at + 9);
            at += 10;
            if (flags & 0x80)
                at += 3 << ((flags & 0x07) + 1);
            at = skipSubBlocks(at + 1);
        } else if (block == 0x21) {
            at = skipSubBlocks(at + 2);
        } else {
            break;
        }
    }
    return QSize(width, height);
}

} // namespace

// The format the file's first bytes say, among those a cover or slide can
// have. Qt's own guess runs its readers over the file, and the GIF reader
// decodes as it guesses.
QByteArray PictureHeader::formatOf(QIODevice& file)
{
    const QByteArray head = file.peek(8);
    if (head.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (head.startsWith("BM"))
        return "bmp";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return "tiff";
    return QByteArray();
}

QSize PictureHeader::announcedSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    return announcedSize(file);
}

QSize PictureHeader::announcedSize(QIODevice& file)
{
    const qint64 start = file.pos();
    if (!file.isSequential())
        file.seek(0);
    // Told by the content alone, and read by that format's reader alone:
    // Qt would otherwise fall back on the reader the name suggests.
    const QByteArray format = formatOf(file);
    QSize size;
    if (format == "gif") {
        size = gifSize(file.readAll());
    } else if (!format.isEmpty()) {
        QImageReader reader(&file, format);
        reader.setAutoDetectImageFormat(false);
        size = reader.size();
    }
    if (!file.isSequential())
        file.seek(start);
    return size;
}

QImage PictureHeader::read(const QString& path, qint64 maximumPixels)
{
    if (!QFileInfo(path).isFile())
        return QImage();
    const QSize size = announcedSize(path);
    if (!size.isValid() || qint64(size.width()) * size.height() > maximumPixels)
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file, formatOf(file));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace QMViewer
