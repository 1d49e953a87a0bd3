#pragma once

// Small picture files whose headers announce far more pixels than they
// carry: a few hundred bytes on disk that a decoder would turn into
// gigabytes. For tests of code that opens pictures it did not make.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QtEndian>

namespace HugeHeaderPictures {

// The formats the makers below write, as file name endings.
inline QStringList formats() { return { "gif", "jpg", "bmp" }; }

// A one-pixel GIF whose screen is width x height.
inline QByteArray gif(int width, int height)
{
    QByteArray bytes = QByteArray::fromHex("474946383961010001008000" "00ffffff000000" "21f90401000000" "00"
                                           "2c000000000100010000020244" "01003b");
    qToLittleEndian<quint16>(quint16(width), bytes.data() + 6);
    qToLittleEndian<quint16>(quint16(height), bytes.data() + 8);
    return bytes;
}

// A real small JPEG with the size in its frame header changed.
inline QByteArray jpeg(int width, int height)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 10);
    const int frame = bytes.indexOf(QByteArray::fromHex("ffc0"));
    if (frame >= 0) {
        qToBigEndian<quint16>(quint16(height), bytes.data() + frame + 5);
        qToBigEndian<quint16>(quint16(width), bytes.data() + frame + 7);
    }
    return bytes;
}

// A real small BMP with the size in its header changed.
inline QByteArray bmp(int width, int height)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    qToLittleEndian<qint32>(width, bytes.data() + 18);
    qToLittleEndian<qint32>(height, bytes.data() + 22);
    return bytes;
}

inline QByteArray picture(const QString& format, int width, int height)
{
    if (format == "gif")
        return gif(width, height);
    if (format == "jpg")
        return jpeg(width, height);
    return bmp(width, height);
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace HugeHeaderPictures
