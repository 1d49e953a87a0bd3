// Header reading of picture files: format, upright size and decode cost,
// without decoding a pixel.
#include "PictureHeader.h"

#include <MTools/RegularFile.h>

#include <QBuffer>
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

// A JPEG's frame and scans, walked marker by marker: the entropy-coded data
// between markers holds no 0xFF but before 0x00 or a restart marker.
void walkJpeg(const QByteArray& jpeg, PictureHeader::Facts* facts)
{
    struct Component
    {
        int id, h, v;
        qint64 blocks;
    };
    Component components[4] = {};
    int componentCount = 0;
    const int size = jpeg.size();
    const auto byte = [&jpeg, size](int at) { return at < size ? uchar(jpeg.at(at)) : 0; };
    const auto word = [&byte](int at) { return int((byte(at) << 8) | byte(at + 1)); };
    int at = 2;
    while (at + 4 <= size) {
        if (byte(at) != 0xff) {
            ++at;
            continue;
        }
        const uchar marker = byte(at + 1);
        if (marker == 0xff || marker == 0x00 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            ++at;
            continue;
        }
        if (marker == 0xd9)
            break;
        const int length = word(at + 2);
        const int body = at + 4;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame && componentCount == 0) {
            facts->progressive = marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
            const int height = word(body + 1);
            const int width = word(body + 3);
            componentCount = qMin(int(byte(body + 5)), 4);
            int hMax = 1, vMax = 1;
            for (int i = 0; i < componentCount; ++i) {
                components[i].id = byte(body + 6 + 3 * i);
                components[i].h = qMax(1, byte(body + 7 + 3 * i) >> 4);
                components[i].v = qMax(1, byte(body + 7 + 3 * i) & 0x0f);
                hMax = qMax(hMax, components[i].h);
                vMax = qMax(vMax, components[i].v);
            }
            for (int i = 0; i < componentCount; ++i) {
                const qint64 columns = (qint64(width) * components[i].h + 8 * hMax - 1) / (8 * hMax);
                const qint64 rows = (qint64(height) * components[i].v + 8 * vMax - 1) / (8 * vMax);
                components[i].blocks = columns * rows;
                // 64 coefficients of two bytes a block.
                facts->coefficientBytes += components[i].blocks * 128;
            }
        } else if (marker == 0xda) {
            ++facts->scans;
            const int inScan = byte(body);
            for (int i = 0; i < inScan; ++i) {
                const int id = byte(body + 1 + 2 * i);
                for (int c = 0; c < componentCount; ++c)
                    if (components[c].id == id)
                        facts->scanBlocks += components[c].blocks;
            }
            // Skip the entropy-coded data to the next marker.
            at = body + length - 2;
            while (at + 1 < size && !(byte(at) == 0xff && byte(at + 1) != 0x00
                                      && !(byte(at + 1) >= 0xd0 && byte(at + 1) <= 0xd7)))
                ++at;
            continue;
        }
        at = body + length - 2;
    }
    // A single sequential scan decodes row by row and keeps no coefficients.
    if (!facts->progressive && facts->scans <= 1)
        facts->coefficientBytes = 0;
}

int bytesPerPixel(QImage::Format format)
{
    if (format == QImage::Format_Invalid)
        return 4;
    return qMax(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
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

bool PictureHeader::isDrawing(QIODevice& file)
{
    QByteArray head = file.peek(4096);
    if (head.startsWith("\xef\xbb\xbf"))
        head.remove(0, 3);
    head = head.trimmed();
    if (!(head.startsWith("<?xml") || head.startsWith("<svg") || head.startsWith("<!--")
          || head.startsWith("<!DOCTYPE")))
        return false;
    return head.contains("<svg");
}

PictureHeader::Facts PictureHeader::facts(QIODevice& file)
{
    Facts facts;
    const qint64 start = file.pos();
    if (!file.isSequential())
        file.seek(0);
    // Told by the content alone, and read by that format's reader alone:
    // Qt would otherwise fall back on the reader the name suggests.
    facts.format = formatOf(file);
    if (facts.format == "gif") {
        facts.storedSize = gifSize(file.readAll());
        // Qt's reader keeps the screen and the frame being drawn.
        facts.decodedFormat = QImage::Format_ARGB32;
    } else if (!facts.format.isEmpty()) {
        if (facts.format == "jpeg") {
            walkJpeg(file.peek(qMin<qint64>(file.size(), 256LL * 1024 * 1024)), &facts);
            if (!file.isSequential())
                file.seek(0);
        }
        QImageReader reader(&file, facts.format);
        reader.setAutoDetectImageFormat(false);
        facts.storedSize = reader.size();
        facts.transformation = reader.transformation();
        facts.decodedFormat = reader.imageFormat();
    }
    facts.size = facts.turned() ? facts.storedSize.transposed() : facts.storedSize;
    if (!file.isSequential())
        file.seek(start);
    return facts;
}

qint64 PictureHeader::decodedBytes(const Facts& facts, const QSize& shown)
{
    if (!facts.storedSize.isValid())
        return 0;
    const qint64 pixels = qint64(facts.storedSize.width()) * facts.storedSize.height();
    const QSize out = shown.isEmpty() ? facts.size : shown;
    const qint64 outBytes = qint64(out.width()) * out.height() * 4;
    // Turning the picture upright makes one more copy of what is shown.
    const qint64 turning = facts.transformation == QImageIOHandler::TransformationNone ? 0 : outBytes;
    if (facts.format == "jpeg") {
        // Decoded straight at an eighth, a quarter or a half of its size
        // where that still covers what is shown, then scaled once.
        int denominator = 1;
        while (denominator < 8 && facts.size.width() / (denominator * 2) >= out.width()
               && facts.size.height() / (denominator * 2) >= out.height())
            denominator *= 2;
        const qint64 decoded = pixels / (qint64(denominator) * denominator) * bytesPerPixel(facts.decodedFormat);
        return facts.coefficientBytes + decoded + (denominator > 1 || out != facts.size ? outBytes : 0) + turning;
    }
    const int depth = bytesPerPixel(facts.decodedFormat);
    qint64 bytes = pixels * depth * (facts.format == "gif" ? 2 : 1);
    if (out != facts.size) {
        // Smooth scaling works on 32-bit premultiplied pixels (64-bit for
        // deep colour): anything else is converted first.
        const bool asIs = facts.decodedFormat == QImage::Format_RGB32
            || facts.decodedFormat == QImage::Format_ARGB32_Premultiplied;
        if (!asIs)
            bytes += pixels * qMax(4, depth);
        bytes += outBytes;
    }
    return bytes + turning;
}

QSize PictureHeader::announcedSize(const QString& path)
{
    QString problem;
    QByteArray bytes = MTools::RegularFile::read(path, 512LL * 1024 * 1024, &problem);
    if (!problem.isEmpty())
        return QSize();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return announcedSize(buffer);
}

QSize PictureHeader::announcedSize(QIODevice& file)
{
    return facts(file).size;
}

QImage PictureHeader::read(const QString& path, qint64 maximumPixels)
{
    QString problem;
    QByteArray bytes = MTools::RegularFile::read(path, 512LL * 1024 * 1024, &problem);
    if (!problem.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const Facts header = facts(buffer);
    if (header.format.isEmpty() || !header.size.isValid()
        || qint64(header.size.width()) * header.size.height() > maximumPixels
        || decodedBytes(header, QSize()) > memoryBudget || header.scanBlocks > maximumScanBlocks)
        return QImage();
    QImageReader reader(&buffer, header.format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace QMViewer
