// Opening a picture file for the annotation editor: one descriptor, checked bytes, one decode.
#include "EditorPicture.h"

#include "PictureHeader.h"
#include "ScaledPicture.h"

#include <MTools/RegularFile.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>

namespace QMViewer {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("QMViewer::EditorPicture", text);
}

// No picture format packs more pixels into one byte than this (a one-bit PNG
// of a single colour comes near): a file announcing more is damaged or made
// to exhaust the memory of whoever decodes it.
constexpr qint64 maximumPixelsPerByte = 10000;

QString tooLarge(const QString& shown, const QSize& size)
{
    return tr("\"%1\" is too large to annotate: %2 \u00d7 %3 pixels. Pictures of up to %4 megapixels can be opened.")
        .arg(shown)
        .arg(size.width())
        .arg(size.height())
        .arg(EditorPicture::maximumPixels / 1000000);
}

} // namespace

QImage EditorPicture::read(const QString& path, QString* problem, const std::function<bool()>& abandoned)
{
    problem->clear();
    const QString shown = QDir::toNativeSeparators(path);
    QString notAFile;
    QByteArray bytes = MTools::RegularFile::read(path, ScaledPicture::maximumBytes, &notAFile);
    if (!notAFile.isEmpty()) {
        *problem = tr("\"%1\" cannot be opened: %2.").arg(shown, notAFile);
        return QImage();
    }
    // Pictures tell their size from the header; a drawing is sized once it
    // is rebuilt, below.
    QBuffer header(&bytes);
    header.open(QIODevice::ReadOnly);
    const QSize size = PictureHeader::announcedSize(header);
    header.close();
    if (size.isValid()) {
        const qint64 pixels = qint64(size.width()) * size.height();
        if (pixels > maximumPixels) {
            *problem = tooLarge(shown, size);
            return QImage();
        }
        if (pixels > qint64(bytes.size()) * maximumPixelsPerByte) {
            *problem = tr("\"%1\" cannot be read as a picture: it announces %2 \u00d7 %3 pixels in only %4 bytes.")
                           .arg(shown)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(bytes.size());
            return QImage();
        }
    }
    if (abandoned && abandoned())
        return QImage();
    const ScaledPicture picture
        = ScaledPicture::fromBytes(path, std::move(bytes), QSize(), Qt::KeepAspectRatio, abandoned);
    switch (picture.status()) {
    case ScaledPicture::Read:
        if (qint64(picture.image().width()) * picture.image().height() > maximumPixels) {
            *problem = tooLarge(shown, picture.image().size());
            return QImage();
        }
        return picture.image();
    case ScaledPicture::Abandoned:
        return QImage();
    case ScaledPicture::TooLarge:
        if (picture.decodedBytes() > PictureHeader::memoryBudget) {
            *problem = tr("\"%1\" is too large to annotate: %2 \u00d7 %3 pixels would take about %4 MB of "
                          "memory to open. Pictures that take up to %5 MB can be opened.")
                           .arg(shown)
                           .arg(picture.fullSize().width())
                           .arg(picture.fullSize().height())
                           .arg(picture.decodedBytes() / (1024 * 1024))
                           .arg(PictureHeader::memoryBudget / (1024 * 1024));
            return QImage();
        }
        break;
    default:
        break;
    }
    *problem = tr("\"%1\" cannot be read as a picture.").arg(shown);
    if (!picture.message().isEmpty())
        *problem += '\n' + picture.message();
    return QImage();
}

} // namespace QMViewer
