#include "IconViewDragPayload.h"

#include <QDataStream>
#include <QIODevice>
#include <QPixmap>

namespace QMWidgets {

QString IconViewDragPayload::mimeType()
{
    return QStringLiteral("image/x-puzzle-piece");
}

QByteArray IconViewDragPayload::encode(const QVariant& picture, const QVariant& location)
{
    QByteArray body;
    QDataStream stream(&body, QIODevice::WriteOnly);
    // Fixed, so that a later Qt writes what a reader of this format expects.
    stream.setVersion(QDataStream::Qt_5_2);
    stream << picture.value<QPixmap>() << location.toPoint();
    return body;
}

} // namespace QMWidgets
