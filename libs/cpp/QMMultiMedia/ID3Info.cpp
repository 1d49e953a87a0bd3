#include "ID3Info.h"

#include "MediaType.h"

#include <QMViewer/PictureHeader.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace QMMultiMedia {

ID3Info::ID3Info(const QString& file)
    : m_file(file)
{
    const QString folder = QFileInfo(file).absolutePath();
    const QStringList entries = QDir(folder).entryList(QStringList() << "*", QDir::Files);
    for (const QString& entry : entries) {
        if (!isImage(entry))
            continue;
        // Not a named pipe, nor a few bytes that announce gigabytes.
        const QImage picture = QMViewer::PictureHeader::read(folder + "/" + entry, maximumCoverPixels);
        if (!picture.isNull()) {
            m_cover = QPixmap::fromImage(picture);
            return;
        }
    }
    // The library's stock cover, where the program carries it.
    m_cover.load(":/pix/Ombrelin.png");
}

ID3Info::~ID3Info() = default;

const QPixmap& ID3Info::cover() const { return m_cover; }

} // namespace QMMultiMedia
