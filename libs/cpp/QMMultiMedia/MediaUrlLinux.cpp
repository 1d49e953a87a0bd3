#include "MediaUrlLinux.h"

#include <QDir>

namespace QMMultiMedia {

QUrl localMediaUrl(const QString& path)
{
    // An empty path stays empty: it clears the media rather than naming the
    // working directory.
    if (path.isEmpty() || !QDir::isRelativePath(path))
        return QUrl::fromLocalFile(path);
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(path));
}

} // namespace QMMultiMedia
