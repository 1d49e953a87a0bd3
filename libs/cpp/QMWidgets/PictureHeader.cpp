#include "PictureHeader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace QMWidgets {

namespace {

// A GIF's logical screen: Qt's reader reports the first frame's size but
// allocates the screen.
QSize gifScreen(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    const QByteArray head = file.read(10);
    if (head.size() < 10 || !(head.startsWith("GIF87a") || head.startsWith("GIF89a")))
        return QSize();
    return QSize(qFromLittleEndian<quint16>(head.constData() + 6), qFromLittleEndian<quint16>(head.constData() + 8));
}

} // namespace

QSize PictureHeader::announcedSize(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return size;
    return size.expandedTo(gifScreen(path));
}

QImage PictureHeader::read(const QString& path, qint64 maximumPixels)
{
    if (!QFileInfo(path).isFile())
        return QImage();
    const QSize size = announcedSize(path);
    if (!size.isValid() || qint64(size.width()) * size.height() > maximumPixels)
        return QImage();
    return QImageReader(path).read();
}

} // namespace QMWidgets
