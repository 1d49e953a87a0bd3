#include "PictureAtSize.h"

#include <QImageReader>

namespace QMMusic {

QImage PictureAtSize::read(const QString& fileName, const QSize& size, Qt::AspectRatioMode mode)
{
    QImageReader reader(fileName);
    const QSize source = reader.size();
    if (source.isEmpty() || size.isEmpty())
        return QImage();
    const QSize target = source.scaled(size, mode).expandedTo(QSize(1, 1));

    // A JPEG reader decodes a half, a quarter or an eighth of the picture
    // for little more than the cost of reading the file. Where one of these
    // falls short of the target by no more than a twentieth, it is read at
    // that size and the small rest made up by smooth scaling, which the eye
    // does not see; otherwise at the target size itself.
    // Other readers decode the whole picture whatever they are asked, and
    // are best asked for the target itself: one scaling, not two.
    QSize readAt = target;
    const bool reducesWhileReading = reader.supportsOption(QImageIOHandler::ScaledSize);
    for (int divisor = 8; reducesWhileReading && divisor >= 2; divisor /= 2) {
        const QSize reduced((source.width() + divisor - 1) / divisor, (source.height() + divisor - 1) / divisor);
        if (reduced.width() * 20 >= target.width() * 19 && reduced.height() * 20 >= target.height() * 19) {
            readAt = reduced;
            break;
        }
    }
    reader.setScaledSize(readAt);
    QImage image = reader.read();
    if (!image.isNull() && image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QSize PictureAtSize::sourceSize(const QString& fileName) { return QImageReader(fileName).size(); }

} // namespace QMMusic
