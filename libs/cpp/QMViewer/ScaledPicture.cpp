#include "ScaledPicture.h"

#include <MTools/RegularFile.h>
#include "PictureHeader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

namespace QMViewer {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("QMViewer::ScaledPicture", text);
}

// Tiny files may announce a few megapixels honestly (a blank scan); a decode
// of that size is cheap whatever the file holds.
constexpr qint64 pixelsAnyFileMayAnnounce = 4 * 1000 * 1000;
// The most pixels one byte of these formats can carry: deflate's best case
// on one-bit pixels in a PNG is about 8,300, and JPEG, GIF and BMP pack far
// fewer. A file announcing more holds no such picture. A fax-coded TIFF
// can pack more, so it is held to the pixel limit alone.
constexpr qint64 mostPixelsPerByte = 10000;

} // namespace

ScaledPicture ScaledPicture::read(const QString& path, const QSize& box, Qt::AspectRatioMode fit)
{
    ScaledPicture result;
    const QString name = QFileInfo(path).fileName();
    // Read whole through a descriptor opened without waiting: a named pipe
    // or a device is refused before anything would block on it.
    QString problem;
    QByteArray bytes = MTools::RegularFile::read(path, maximumBytes, &problem);
    if (!problem.isEmpty()) {
        result.m_message = tr("\u201c%1\u201d could not be opened: %2.").arg(name, problem);
        return result;
    }
    const QString unreadable = tr("\u201c%1\u201d cannot be read: it is damaged or not a picture.").arg(name);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    // The common formats are told by their first bytes and sized from their
    // header without decoding; anything else Qt reads is sized by its reader,
    // which for those formats reads only the header too.
    QByteArray format = PictureHeader::formatOf(buffer);
    QSize size;
    if (!format.isEmpty())
        size = PictureHeader::announcedSize(buffer);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());
    if (format.isEmpty()) {
        format = reader.format();
        size = reader.size();
    }
    if (format.isEmpty() || !size.isValid() || size.isEmpty()) {
        result.m_message = unreadable;
        return result;
    }
    result.m_fullSize = size;

    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > maximumPixels) {
        result.m_status = TooLarge;
        result.m_message = tr("\u201c%1\u201d is too large to show: %2 \u00d7 %3 pixels, more than %4 megapixels.")
                               .arg(name)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(maximumPixels / 1000000);
        return result;
    }
    if (format != "tiff" && pixels > pixelsAnyFileMayAnnounce && pixels / qMax(1, bytes.size()) > mostPixelsPerByte) {
        result.m_status = TooLarge;
        result.m_message = tr("\u201c%1\u201d cannot be read: it announces %2 \u00d7 %3 pixels in %4 bytes.")
                               .arg(name)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(bytes.size());
        return result;
    }

    const QSize fitted = box.isEmpty() ? size : size.scaled(box, fit).expandedTo(QSize(1, 1));
    if (fitted.width() < size.width() && fitted.height() < size.height()) {
        // JPEG decodes straight at a fraction of its size; other formats
        // are scaled by the reader once decoded.
        reader.setScaledSize(fitted);
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        result.m_message = unreadable;
        return result;
    }
    result.m_status = Read;
    result.m_image = image;
    return result;
}

} // namespace QMViewer
