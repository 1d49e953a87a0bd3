#pragma once

// Picture files made to hurt whoever reads them: drawings that name
// themselves, a named pipe, a file of gigabytes or a style sheet anywhere on
// disk, drawings that hide another drawing or carry more pictures than fit
// in memory, and small files that decode to gigabytes or take minutes. For
// tests and benchmarks of code that opens pictures it did not make; every
// file is written where it is asked for.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QVector>
#include <QtEndian>

#include <sys/stat.h>
#include <zlib.h>

namespace HostilePictures {

// A drawing whose one image is the file `target`.
inline QByteArray svgNaming(const QString& target)
{
    return QByteArrayLiteral("<?xml version=\"1.0\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                             " width=\"120\" height=\"80\">\n"
                             "<rect width=\"120\" height=\"80\" fill=\"#3060c0\"/>\n"
                             "<image x=\"10\" y=\"10\" width=\"100\" height=\"60\" xlink:href=\"")
        + target.toUtf8().toPercentEncoding("/") + QByteArrayLiteral("\"/>\n</svg>\n");
}

namespace detail {

inline void appendChunk(QByteArray* png, const char* type, const QByteArray& data)
{
    char length[4];
    qToBigEndian<quint32>(quint32(data.size()), length);
    png->append(length, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    png->append(typed);
    char crc[4];
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))), crc);
    png->append(crc, 4);
}

// Raw deflate of `length` zero bytes, which carry nothing but their count.
// One chunk is compressed and its blocks repeated: every back reference in
// them reaches only zeros, wherever the chunk stands.
inline QByteArray deflatedZeros(qint64 length)
{
    const auto compress = [](qint64 count, int flush) {
        z_stream stream {};
        deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
        const QByteArray zeros(int(count), '\0');
        QByteArray out(int(count / 100 + 1024), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(zeros.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = uInt(out.size());
        deflate(&stream, flush);
        out.truncate(int(stream.total_out));
        deflateEnd(&stream);
        return out;
    };
    constexpr qint64 chunk = 1 << 20;
    const QByteArray whole = compress(chunk, Z_SYNC_FLUSH);
    QByteArray out;
    out.reserve(int(length / chunk + 1) * whole.size() + 64);
    for (qint64 done = 0; done + chunk <= length; done += chunk)
        out += whole;
    if (length % chunk)
        out += compress(length % chunk, Z_SYNC_FLUSH);
    out += compress(0, Z_FINISH);
    return out;
}

} // namespace detail

// A PNG of width x height pixels, all zero, at `bits` per channel of
// `colourType` (2 RGB, 6 RGBA): a fraction of its decoded size on disk.
inline QByteArray zeroPng(int width, int height, int bits, int colourType)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = char(bits);
    header[9] = char(colourType);
    detail::appendChunk(&png, "IHDR", header);
    const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
    // Each row: filter byte 0 and the pixels' zero bytes.
    const qint64 raw = qint64(height) * (1 + (qint64(width) * channels * bits + 7) / 8);
    QByteArray zlib("\x78\xda", 2);
    zlib += detail::deflatedZeros(raw);
    // Adler-32 of zeros: the first sum stays 1, the second counts them.
    char adler[4];
    qToBigEndian<quint32>(quint32(((raw % 65521) << 16) | 1), adler);
    zlib.append(adler, 4);
    detail::appendChunk(&png, "IDAT", zlib);
    detail::appendChunk(&png, "IEND", QByteArray());
    return png;
}

// A PNG of width x height pixels at 16 bits per channel (RGB), all black:
// under a megabyte on disk, gigabytes decoded.
inline QByteArray png16(int width, int height)
{
    return zeroPng(width, height, 16, 2);
}

// A drawing painted #3060c0 all over whose first line asks for the style
// sheet `target`, which would paint it red.
inline QByteArray svgWithStyleSheet(const QString& target)
{
    return QByteArrayLiteral("<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/css\" href=\"")
        + target.toUtf8().toPercentEncoding("/") + QByteArrayLiteral("\"?>\n"
                                                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\">\n"
                                                                   "<rect width=\"120\" height=\"80\" fill=\"#3060c0\"/>\n</svg>\n");
}

// A style sheet painting every rectangle red.
inline QByteArray redStyleSheet()
{
    return QByteArrayLiteral("rect { fill: #ff0000; }\n");
}

// A drawing painted #3060c0 whose one image is the data: address `address`.
inline QByteArray svgCarrying(const QByteArray& address)
{
    return QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                             " width=\"120\" height=\"80\">\n<rect width=\"120\" height=\"80\" fill=\"#3060c0\"/>\n"
                             "<image x=\"10\" y=\"10\" width=\"100\" height=\"60\" xlink:href=\"")
        + address + QByteArrayLiteral("\"/>\n</svg>\n");
}

// An address that reads as a small PNG up to its first comma, and as the
// drawing `hidden` after its last "base64,".
inline QByteArray doubleBase64(const QByteArray& hidden)
{
    return "data:image/png;base64," + zeroPng(4, 4, 8, 2).toBase64() + ";base64," + hidden.toBase64();
}

// A drawing of `count` pictures of side x side pixels (RGBA), each within
// what one carried picture may take, together far more.
inline QByteArray svgCarryingMany(int count, int side)
{
    const QByteArray address = "data:image/png;base64," + zeroPng(side, side, 8, 6).toBase64();
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
                     " width=\"120\" height=\"80\">\n";
    for (int i = 0; i < count; ++i)
        svg += "<image width=\"120\" height=\"80\" xlink:href=\"" + address + "\"/>\n";
    return svg + "</svg>\n";
}

// A TIFF announcing width x height pixels (RGBA, 8 bits) stored in one
// deflated tile of tile x tile pixels: a megabyte on disk, the tile (for
// 16384) a gigabyte unpacked.
inline QByteArray tiffTileBomb(int width, int height, int tile)
{
    const qint64 raw = qint64(tile) * tile * 4;
    QByteArray data("\x78\xda", 2);
    data += detail::deflatedZeros(raw);
    char adler[4];
    qToBigEndian<quint32>(quint32(((raw % 65521) << 16) | 1), adler);
    data.append(adler, 4);
    // Padded past the stream's end: libtiff refuses a tile packed more than
    // a thousandfold, and deflate's zeros pack a little more.
    data.append(QByteArray(int(qMax<qint64>(0, raw / 900 - data.size())), '\0'));

    QByteArray tiff("II*\0", 4);
    const auto u16 = [&tiff](quint32 v) {
        char b[2];
        qToLittleEndian<quint16>(quint16(v), b);
        tiff.append(b, 2);
    };
    const auto u32 = [&tiff](quint32 v) {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        tiff.append(b, 4);
    };
    struct Entry
    {
        quint16 tag, type;
        quint32 count, value;
    };
    const quint32 entries = 12;
    const quint32 ifd = 8;
    const quint32 bitsAt = ifd + 2 + entries * 12 + 4;
    const quint32 dataAt = bitsAt + 8;
    const Entry table[entries] = {
        { 256, 4, 1, quint32(width) }, { 257, 4, 1, quint32(height) }, { 258, 3, 4, bitsAt },
        { 259, 3, 1, 8 },              { 262, 3, 1, 2 },                { 277, 3, 1, 4 },
        { 284, 3, 1, 1 },              { 322, 4, 1, quint32(tile) },    { 323, 4, 1, quint32(tile) },
        { 324, 4, 1, dataAt },         { 325, 4, 1, quint32(data.size()) }, { 338, 3, 1, 2 },
    };
    u32(ifd);
    u16(entries);
    for (const Entry& e : table) {
        u16(e.tag);
        u16(e.type);
        u32(e.count);
        if (e.type == 3 && e.count == 1) {
            u16(e.value);
            u16(0);
        } else {
            u32(e.value);
        }
    }
    u32(0);
    for (int i = 0; i < 4; ++i)
        u16(8);
    return tiff + data;
}

// A progressive JPEG of width x height pixels in three full-resolution
// components whose `scans` scans carry (almost) no data: a few kilobytes
// that make a decoder keep a coefficient buffer of six bytes a pixel and
// walk it once per scan.
inline QByteArray progressiveJpeg(int width, int height, int scans)
{
    QByteArray jpeg("\xff\xd8", 2);
    const auto segment = [&jpeg](quint8 marker, const QByteArray& body) {
        jpeg += char(0xff);
        jpeg += char(marker);
        char length[2];
        qToBigEndian<quint16>(quint16(body.size() + 2), length);
        jpeg.append(length, 2);
        jpeg += body;
    };
    segment(0xdb, QByteArray(1, '\0') + QByteArray(64, '\1'));
    QByteArray frame(1, char(8));
    char size[4];
    qToBigEndian<quint16>(quint16(height), size);
    qToBigEndian<quint16>(quint16(width), size + 2);
    frame.append(size, 4);
    frame += char(3);
    for (char id = 1; id <= 3; ++id)
        frame += QByteArray(1, id) + QByteArray("\x11\x00", 2);
    segment(0xc2, frame);
    // One code of one bit in each table: a DC difference of 0, an end of
    // band.
    QByteArray counts(16, '\0');
    counts[0] = 1;
    segment(0xc4, QByteArray(1, '\x00') + counts + QByteArray(1, '\0') + QByteArray(1, '\x10') + counts
                      + QByteArray(1, '\0'));
    segment(0xda, QByteArray::fromHex("03" "0100" "0200" "0300" "00" "00" "00"));
    jpeg += QByteArray(2, '\0');
    for (int scan = 1; scan < scans; ++scan) {
        const char component = char(1 + scan % 3);
        segment(0xda, QByteArray(1, '\1') + QByteArray(1, component) + QByteArray::fromHex("00" "01" "3f" "00"));
        jpeg += QByteArray(2, '\0');
    }
    jpeg += "\xff\xd9";
    return jpeg;
}

struct Fixture
{
    QString name;
    QString path;
    // Shown once what reaches outside it is left out (a style sheet asked
    // for, which would turn it red); the others are refused.
    bool shown = false;
};

// The hostile pictures written into `folder`: a drawing naming itself, one
// naming a named pipe (made there too), a 16-bit PNG of about 100
// megapixels and a progressive JPEG of as many; drawings asking for a style
// sheet that is the pipe, a sparse file of 1.2 GB or a red style sheet,
// drawings hiding another drawing behind a second "base64," (which names
// the pipe, or carries a PNG of 16000 x 16000), a drawing of 40 pictures of
// 4096 x 4096 and a TIFF of 16 x 16 pixels in a tile of 16384 x 16384.
inline QVector<Fixture> write(const QString& folder)
{
    const QDir dir(folder);
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVector<Fixture> made;
    const QString self = dir.filePath("self-reference.svg");
    if (put(self, svgNaming(self)))
        made.push_back({ "self-referencing drawing", self });
    const QString pipe = dir.filePath("pipe.png");
    const QString viaPipe = dir.filePath("names-a-pipe.svg");
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 && put(viaPipe, svgNaming(pipe)))
        made.push_back({ "drawing naming a pipe", viaPipe });
    const QString bomb = dir.filePath("deep-colour.png");
    if (put(bomb, png16(9999, 10000)))
        made.push_back({ "16-bit PNG bomb", bomb });
    const QString progressive = dir.filePath("progressive.jpg");
    if (put(progressive, progressiveJpeg(9999, 10000, 2000)))
        made.push_back({ "progressive JPEG bomb", progressive });

    if (QFileInfo::exists(pipe) && put(dir.filePath("sheet-pipe.svg"), svgWithStyleSheet(pipe)))
        made.push_back({ "style sheet: a pipe", dir.filePath("sheet-pipe.svg"), true });
    const QString big = dir.filePath("big.css");
    QFile bigFile(big);
    if (bigFile.open(QIODevice::WriteOnly) && bigFile.resize(1200LL * 1024 * 1024)) {
        bigFile.close();
        if (put(dir.filePath("sheet-big.svg"), svgWithStyleSheet(big)))
            made.push_back({ "style sheet: 1.2 GB file", dir.filePath("sheet-big.svg"), true });
    }
    const QString red = dir.filePath("red.css");
    if (put(red, redStyleSheet()) && put(dir.filePath("sheet-red.svg"), svgWithStyleSheet(red)))
        made.push_back({ "style sheet: red rules", dir.filePath("sheet-red.svg"), true });
    if (QFileInfo::exists(pipe) && put(dir.filePath("hidden-pipe.svg"), svgCarrying(doubleBase64(svgNaming(pipe)))))
        made.push_back({ "hidden drawing: a pipe", dir.filePath("hidden-pipe.svg") });
    const QByteArray hugeInside = svgCarrying("data:image/png;base64," + zeroPng(16000, 16000, 8, 6).toBase64());
    if (put(dir.filePath("hidden-huge.svg"), svgCarrying(doubleBase64(hugeInside))))
        made.push_back({ "hidden drawing: 16000 x 16000", dir.filePath("hidden-huge.svg") });
    if (put(dir.filePath("forty.svg"), svgCarryingMany(40, 4096)))
        made.push_back({ "40 pictures of 4096 x 4096", dir.filePath("forty.svg") });
    if (put(dir.filePath("tile.tif"), tiffTileBomb(16, 16, 16384)))
        made.push_back({ "TIFF tile bomb", dir.filePath("tile.tif") });
    return made;
}

} // namespace HostilePictures
