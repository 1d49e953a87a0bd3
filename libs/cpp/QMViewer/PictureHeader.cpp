// Header reading of picture files: format, upright size and decode cost,
// without decoding a pixel.
#include "PictureHeader.h"

#include <MTools/RegularFile.h>

#include <QBuffer>
#include <QImageReader>
#include <QSet>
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

// A TIFF's pages walked through their directories (IFDs): the first page's
// size, depth and orientation, and the largest strip or tile any page
// holds. Qt's TIFF reader, where installed, hands these to libtiff, which
// allocates a whole strip or tile before decoding it. A file whose
// directories, strip tables or uncompressed pixels lie past its end, or
// that walks in a circle, is damaged: its size is left invalid.
void walkTiff(const QByteArray& tiff, PictureHeader::Facts* facts)
{
    const qint64 size = tiff.size();
    const bool little = tiff.startsWith("II");
    const auto bytes = reinterpret_cast<const uchar*>(tiff.constData());
    const auto u16 = [&](qint64 at) -> quint32 {
        if (at < 0 || at + 2 > size)
            return 0;
        return little ? qFromLittleEndian<quint16>(bytes + at) : qFromBigEndian<quint16>(bytes + at);
    };
    const auto u32 = [&](qint64 at) -> quint32 {
        if (at < 0 || at + 4 > size)
            return 0;
        return little ? qFromLittleEndian<quint32>(bytes + at) : qFromBigEndian<quint32>(bytes + at);
    };
    if (size < 8 || u16(2) != 42)
        return;
    QSet<qint64> seen;
    qint64 width = 0, height = 0;
    quint32 orientation = 1;
    int depth = 8;
    for (qint64 ifd = u32(4); ifd != 0;) {
        if (ifd < 8 || ifd + 2 > size || seen.contains(ifd) || seen.size() >= PictureHeader::maximumPages)
            return;
        seen.insert(ifd);
        const qint64 entries = u16(ifd);
        if (ifd + 2 + entries * 12 + 4 > size)
            return;
        qint64 pageWidth = 0, pageHeight = 0, rowsPerStrip = 0, tileWidth = 0, tileLength = 0;
        qint64 samples = 1, bits = 1, compression = 1, planar = 1;
        quint32 pageOrientation = 1;
        struct Table
        {
            quint32 type = 0;
            qint64 count = 0, at = 0;
        } offsets, counts;
        for (qint64 i = 0; i < entries; ++i) {
            const qint64 entry = ifd + 2 + i * 12;
            const quint32 tag = u16(entry);
            const quint32 type = u16(entry + 2);
            const qint64 count = u32(entry + 4);
            const int typeSize = type == 3 ? 2 : type == 4 ? 4 : type == 1 ? 1 : 0;
            if (typeSize == 0)
                continue;
            const qint64 at = count * typeSize <= 4 ? entry + 8 : qint64(u32(entry + 8));
            if (count == 0 || at + count * typeSize > size)
                return;
            const auto value = [&](qint64 k) -> qint64 {
                return type == 3 ? u16(at + 2 * k) : type == 4 ? u32(at + 4 * k) : qint64(bytes[at + k]);
            };
            switch (tag) {
            case 256: pageWidth = value(0); break;
            case 257: pageHeight = value(0); break;
            case 258:
                bits = 0;
                for (qint64 k = 0; k < qMin<qint64>(count, 16); ++k)
                    bits = qMax(bits, value(k));
                break;
            case 259: compression = value(0); break;
            case 274: pageOrientation = quint32(value(0)); break;
            case 277: samples = value(0); break;
            case 278: rowsPerStrip = value(0); break;
            case 284: planar = value(0); break;
            case 322: tileWidth = value(0); break;
            case 323: tileLength = value(0); break;
            case 273:
            case 324: offsets = { type, count, at }; break;
            case 279:
            case 325: counts = { type, count, at }; break;
            default: break;
            }
        }
        // Sides of more than 16 million pixels are no picture but a damaged
        // or hostile header, and would overflow the sums below.
        if (pageWidth <= 0 || pageHeight <= 0 || samples <= 0 || bits <= 0 || bits > 64 || pageWidth > (1 << 24)
            || pageHeight > (1 << 24))
            return;
        // Planar pages keep one sample a chunk, the others all of a pixel's.
        const qint64 chunkSamples = planar == 2 ? 1 : samples;
        // Products held below 2^50 bytes, far past any budget.
        const auto times = [](qint64 a, qint64 b) {
            constexpr qint64 ceiling = 1LL << 50;
            return a != 0 && b > ceiling / a ? ceiling : qMin(ceiling, a * b);
        };
        qint64 chunk = 0;
        if (tileWidth > 0 && tileLength > 0) {
            chunk = times(times(times(tileWidth, tileLength), chunkSamples), bits) / 8 + 1;
        } else {
            const qint64 rows = rowsPerStrip <= 0 || rowsPerStrip > pageHeight ? pageHeight : rowsPerStrip;
            chunk = times((times(pageWidth, chunkSamples * bits) + 7) / 8, rows);
        }
        // Every strip or tile must lie inside the file, and uncompressed
        // pixels must all be there.
        if (offsets.count != counts.count || offsets.count == 0)
            return;
        const auto entry = [&](const Table& table, qint64 k) -> qint64 {
            return table.type == 3 ? u16(table.at + 2 * k) : table.type == 4 ? u32(table.at + 4 * k) : 0;
        };
        qint64 stored = 0;
        for (qint64 k = 0; k < offsets.count; ++k) {
            const qint64 length = entry(counts, k);
            if (entry(offsets, k) + length > size)
                return;
            stored += length;
        }
        if (compression == 1 && times((times(pageWidth, samples * bits) + 7) / 8, pageHeight) > stored)
            return;
        facts->largestChunkBytes = qMax(facts->largestChunkBytes, chunk);
        if (seen.size() == 1) {
            width = pageWidth;
            height = pageHeight;
            orientation = pageOrientation;
            depth = int(bits * samples);
        }
        ifd = u32(ifd + 2 + entries * 12);
    }
    facts->pages = seen.size();
    facts->storedSize = QSize(int(width), int(height));
    // Deep colour decodes into 64-bit pixels.
    facts->decodedFormat = depth > 32 ? QImage::Format_RGBA64 : QImage::Format_ARGB32;
    static const QImageIOHandler::Transformations byOrientation[] = {
        QImageIOHandler::TransformationNone,          QImageIOHandler::TransformationMirror,
        QImageIOHandler::TransformationRotate180,     QImageIOHandler::TransformationFlip,
        QImageIOHandler::TransformationFlipAndRotate90, QImageIOHandler::TransformationRotate90,
        QImageIOHandler::TransformationMirrorAndRotate90, QImageIOHandler::TransformationRotate270,
    };
    if (orientation >= 1 && orientation <= 8)
        facts->transformation = byOrientation[orientation - 1];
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
    } else if (facts.format == "tiff") {
        // Weighed here whether or not a TIFF reader is installed.
        walkTiff(file.peek(file.size()), &facts);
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
    // A drawing is rendered straight at the size shown.
    if (facts.format == "svg")
        return outBytes;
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
    qint64 bytes = pixels * depth * (facts.format == "gif" ? 2 : 1) + facts.largestChunkBytes;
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
