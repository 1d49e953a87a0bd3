#pragma once

// Picture files made to hurt whoever reads them: a drawing that names
// itself or a named pipe as one of its images, and small files that decode
// to gigabytes or take minutes. For tests and benchmarks of code that opens
// pictures it did not make; every file is written where it is asked for.

#include <QByteArray>
#include <QDir>
#include <QFile>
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

// A PNG of width x height pixels at 16 bits per channel (RGB), all black:
// under a megabyte on disk, gigabytes decoded.
inline QByteArray png16(int width, int height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 16; // bits per channel
    header[9] = 2;  // RGB
    detail::appendChunk(&png, "IHDR", header);
    // Each row: filter byte 0 and six zero bytes per pixel.
    const qint64 raw = qint64(height) * (1 + qint64(width) * 6);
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
};

// The hostile pictures written into `folder`: a drawing naming itself, one
// naming a named pipe (made there too), a 16-bit PNG of about 100
// megapixels and a progressive JPEG of as many.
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
    return made;
}

} // namespace HostilePictures
