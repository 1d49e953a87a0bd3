#include "PictureHeader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace QMWidgets {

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

QSize PictureHeader::announcedSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    // Told by the content alone: Qt would otherwise fall back on the reader
    // the name's ending suggests, whatever the file holds.
    const QByteArray format = QImageReader::imageFormat(&file);
    if (format.isEmpty())
        return QSize();
    if (format == "gif") {
        file.seek(0);
        return gifSize(file.readAll());
    }
    file.seek(0);
    QImageReader reader(&file, format);
    return reader.size();
}

QImage PictureHeader::read(const QString& path, qint64 maximumPixels)
{
    if (!QFileInfo(path).isFile())
        return QImage();
    const QSize size = announcedSize(path);
    if (!size.isValid() || qint64(size.width()) * size.height() > maximumPixels)
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace QMWidgets
