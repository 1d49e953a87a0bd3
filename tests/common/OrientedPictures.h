#pragma once

// JPEG files as cameras write them: pixels stored as the sensor saw them
// and an EXIF Orientation tag (1 to 8) saying how to turn them upright.
// Made here from a picture Qt writes, with the EXIF segment put in by hand.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QtEndian>

namespace OrientedPictures {

// The upright picture: four differently coloured quarters on a picture wider
// than high, so that every turn and mirror of it looks different.
inline QImage upright(const QSize& size = QSize(96, 64))
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::white);
    return image;
}

// What a viewer does to the stored pixels for each Orientation value, as
// the EXIF standard lists them.
inline QImage turnedUpright(const QImage& stored, int orientation)
{
    switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.transformed(QTransform().rotate(180));
    case 4: return stored.mirrored(false, true);
    case 5: return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return stored.transformed(QTransform().rotate(90));
    case 7: return stored.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8: return stored.transformed(QTransform().rotate(270));
    default: return stored;
    }
}

// The pixels a camera stores for `picture` under `orientation`: those that
// turnedUpright() makes into it.
inline QImage storedFor(const QImage& picture, int orientation)
{
    switch (orientation) {
    case 6: return turnedUpright(picture, 8);
    case 8: return turnedUpright(picture, 6);
    default: return turnedUpright(picture, orientation); // the others undo themselves
    }
}

// An APP1 segment holding an EXIF block with the one tag Orientation.
inline QByteArray exifSegment(int orientation)
{
    QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" // big-endian TIFF, first folder at 8
                                          "0001"             // one entry
                                          "011200030000000100000000" // Orientation, SHORT, 1 value
                                          "00000000");       // no next folder
    qToBigEndian<quint16>(quint16(orientation), tiff.data() + 18);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment = QByteArray::fromHex("ffe1");
    char length[2];
    qToBigEndian<quint16>(quint16(body.size() + 2), length);
    segment.append(length, 2);
    return segment + body;
}

// A JPEG of `stored` carrying `orientation`, the EXIF segment right after
// the start marker, where cameras put it.
inline QByteArray jpeg(const QImage& stored, int orientation)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    stored.save(&buffer, "JPG", 95);
    return bytes.left(2) + exifSegment(orientation) + bytes.mid(2);
}

// A camera file whose upright picture is upright(size).
inline QByteArray cameraJpeg(int orientation, const QSize& size = QSize(96, 64))
{
    return jpeg(storedFor(upright(size), orientation), orientation);
}

inline bool near(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 60 && qAbs(qGreen(a) - b.green()) < 60 && qAbs(qBlue(a) - b.blue()) < 60;
}

// Whether `image` shows upright(): red top left, green top right, blue
// bottom left, white bottom right, wider than high. Looked at a quarter of
// the way in from each corner, clear of edges that scaling blurs.
inline bool looksUpright(const QImage& image)
{
    if (image.isNull() || image.width() <= image.height())
        return false;
    const int x1 = image.width() / 4, x2 = image.width() * 3 / 4;
    const int y1 = image.height() / 4, y2 = image.height() * 3 / 4;
    return near(image.pixel(x1, y1), Qt::red) && near(image.pixel(x2, y1), Qt::green)
        && near(image.pixel(x1, y2), Qt::blue) && near(image.pixel(x2, y2), Qt::white);
}

} // namespace OrientedPictures
