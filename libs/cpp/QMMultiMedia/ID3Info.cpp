#include "ID3Info.h"

#include "MediaType.h"

#include <QDir>
#include <QFileInfo>

namespace QMMultiMedia {

ID3Info::ID3Info(const QString& file)
    : m_file(file)
{
    const QString folder = QFileInfo(file).absolutePath();
    const QStringList entries = QDir(folder).entryList(QStringList() << "*", QDir::Files);
    for (const QString& entry : entries) {
        if (isImage(entry) && m_cover.load(folder + "/" + entry))
            return;
    }
    // The library's stock cover, where the program carries it.
    m_cover.load(":/pix/Ombrelin.png");
}

ID3Info::~ID3Info() = default;

const QPixmap& ID3Info::cover() const { return m_cover; }

} // namespace QMMultiMedia
