// Reading a picture file checked, upright and at the size it is shown.
#include "ScaledPicture.h"

#include "DrawingRebuild.h"
#include "PictureHeader.h"

#include <MTools/RegularFile.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <chrono>
#include <condition_variable>
#include <mutex>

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
// can pack more, so it is held to the memory budget alone.
constexpr qint64 mostPixelsPerByte = 10000;

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 512 * 1024) / (1024 * 1024));
}

// Names a picture file may have: a file so named that cannot be read is a
// damaged picture, not some other file.
bool namedAsPicture(const QString& path)
{
    static const QSet<QString> suffixes = [] {
        QSet<QString> names { QStringLiteral("jpe"), QStringLiteral("jfif"), QStringLiteral("tif") };
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            names.insert(QString::fromLatin1(format).toLower());
        return names;
    }();
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

// Heavy decodes wait for one another across every queue and window of the
// process: three windows each decoding a large picture at once took
// gigabytes. A waiting read can be abandoned.
class HeavyDecodeGate
{
public:
    static bool enter(const std::function<bool()>& abandoned)
    {
        std::unique_lock<std::mutex> lock(mutex());
        while (busy()) {
            if (abandoned && abandoned())
                return false;
            condition().wait_for(lock, std::chrono::milliseconds(20));
        }
        busy() = true;
        return true;
    }
    static void leave()
    {
        {
            std::lock_guard<std::mutex> lock(mutex());
            busy() = false;
        }
        condition().notify_all();
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex instance;
        return instance;
    }
    static std::condition_variable& condition()
    {
        static std::condition_variable instance;
        return instance;
    }
    static bool& busy()
    {
        static bool instance = false;
        return instance;
    }
};

// The file's bytes as the decoder reads them, a few kilobytes at a time;
// once the read is abandoned the rest reads as an error, and every
// decoder here gives up at its next read instead of finishing the picture.
class AbandonableBuffer : public QBuffer
{
public:
    AbandonableBuffer(QByteArray* bytes, const std::function<bool()>& abandoned)
        : QBuffer(bytes)
        , m_abandoned(abandoned)
    {
    }

protected:
    qint64 readData(char* data, qint64 maximum) override
    {
        if (m_abandoned && m_abandoned())
            return -1;
        return QBuffer::readData(data, maximum);
    }

private:
    const std::function<bool()>& m_abandoned;
};

} // namespace

ScaledPicture ScaledPicture::read(const QString& path, const QSize& box, Qt::AspectRatioMode fit,
                                  const std::function<bool()>& abandoned)
{
    // Read whole through a descriptor opened without waiting: a named pipe
    // or a device is refused before anything would block on it.
    QString problem;
    QByteArray bytes = MTools::RegularFile::read(path, maximumBytes, &problem);
    if (!problem.isEmpty()) {
        ScaledPicture result;
        result.m_message = tr("\u201c%1\u201d could not be opened: %2.").arg(QFileInfo(path).fileName(), problem);
        return result;
    }
    return fromBytes(path, std::move(bytes), box, fit, abandoned);
}

ScaledPicture ScaledPicture::fromBytes(const QString& path, QByteArray bytes, const QSize& box,
                                       Qt::AspectRatioMode fit, const std::function<bool()>& abandoned)
{
    ScaledPicture result;
    const QString name = QFileInfo(path).fileName();
    const QString damaged = tr("\u201c%1\u201d cannot be read: it is damaged or not a picture.").arg(name);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    // The format is told by the first bytes and each reader is handed only
    // the format it was checked as; anything else is not read.
    PictureHeader::Facts facts = PictureHeader::facts(buffer);
    QByteArray format = facts.format;
    // What the pictures carried inside a drawing take, on top of its own
    // pixels: one budget for everything a decode makes.
    qint64 carriedBytes = 0;
    if (format.isEmpty() && PictureHeader::isDrawing(buffer)) {
        // Qt's renderer sees only the drawing as rebuilt here, never the
        // file's own text.
        DrawingRebuild::Result drawing = DrawingRebuild::rebuild(bytes, PictureHeader::memoryBudget, abandoned);
        if (drawing.abandoned) {
            result.m_status = Abandoned;
            return result;
        }
        if (!drawing.problem.isEmpty()) {
            result.m_status = drawing.tooLarge ? TooLarge : Broken;
            result.m_message = tr("\u201c%1\u201d is not shown: %2.").arg(name, drawing.problem);
            return result;
        }
        buffer.close();
        bytes = std::move(drawing.svg);
        carriedBytes = drawing.embeddedBytes;
        facts.format = format = "svg";
        QBuffer rebuilt(&bytes);
        rebuilt.open(QIODevice::ReadOnly);
        QImageReader reader(&rebuilt, format);
        reader.setAutoDetectImageFormat(false);
        facts.storedSize = facts.size = reader.size();
        facts.decodedFormat = QImage::Format_ARGB32_Premultiplied;
    }
    if (format.isEmpty() || !facts.size.isValid() || facts.size.isEmpty()) {
        // A picture by its first bytes or its name is a damaged one.
        result.m_status = !format.isEmpty() || namedAsPicture(path) ? Broken : Unreadable;
        result.m_message = damaged;
        return result;
    }
    const QSize size = facts.size;
    result.m_fullSize = size;

    QSize fitted = box.isEmpty() ? size : size.scaled(box, fit).expandedTo(QSize(1, 1));
    if (fitted.width() >= size.width() || fitted.height() >= size.height())
        fitted = size;
    const qint64 cost = PictureHeader::decodedBytes(facts, fitted == size ? QSize() : fitted) + carriedBytes;
    result.m_decodedBytes = cost;
    if (cost > PictureHeader::memoryBudget) {
        result.m_status = TooLarge;
        result.m_message = tr("\u201c%1\u201d is too large to show: %2 \u00d7 %3 pixels would take about %4 MB "
                              "of memory to read, more than %5 MB.")
                               .arg(name)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(megabytes(cost))
                               .arg(megabytes(PictureHeader::memoryBudget));
        return result;
    }
    if (facts.scanBlocks > PictureHeader::maximumScanBlocks) {
        result.m_status = TooLarge;
        result.m_message = tr("\u201c%1\u201d cannot be read: its %2 passes over %3 \u00d7 %4 pixels would take minutes.")
                               .arg(name)
                               .arg(facts.scans)
                               .arg(size.width())
                               .arg(size.height());
        return result;
    }
    const qint64 pixels = qint64(size.width()) * size.height();
    if (format != "tiff" && format != "svg" && pixels > pixelsAnyFileMayAnnounce
        && pixels / qMax(1, bytes.size()) > mostPixelsPerByte) {
        result.m_status = TooLarge;
        result.m_message = tr("\u201c%1\u201d cannot be read: it announces %2 \u00d7 %3 pixels in %4 bytes.")
                               .arg(name)
                               .arg(size.width())
                               .arg(size.height())
                               .arg(bytes.size());
        return result;
    }

    const bool heavy = cost > heavyBytes;
    if (heavy && !HeavyDecodeGate::enter(abandoned)) {
        result.m_status = Abandoned;
        return result;
    }
    AbandonableBuffer source(&bytes, abandoned);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    if (fitted != size) {
        // The reader scales the stored pixels and turns them afterwards.
        // JPEG decodes straight at a fraction of its size; other formats are
        // scaled by the reader once decoded.
        reader.setScaledSize(facts.turned() ? fitted.transposed() : fitted);
    }
    const QImage image = reader.read();
    if (heavy)
        HeavyDecodeGate::leave();
    if (abandoned && abandoned()) {
        result.m_status = Abandoned;
        return result;
    }
    if (image.isNull()) {
        result.m_status = Broken;
        result.m_message = damaged;
        return result;
    }
    result.m_status = Read;
    result.m_image = image;
    // A GIF is weighed by the frames as well as its screen, while Qt's
    // reader cuts the frames to the screen: read at its own size, the
    // picture is as large as what was decoded, not what was weighed.
    if (fitted == size)
        result.m_fullSize = image.size();
    return result;
}

} // namespace QMViewer
