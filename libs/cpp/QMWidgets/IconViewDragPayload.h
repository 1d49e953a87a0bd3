#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QVariant>

namespace QMWidgets {

// What an icon-view item carries when it is dragged: its picture, then its
// location, written by a QDataStream with the stream's default settings
// (the Qt 5.2 format, big-endian), under its own mime type.
class IconViewDragPayload
{
public:
    static QString mimeType();
    // A picture that is not a pixmap is written as a null pixmap.
    static QByteArray encode(const QVariant& picture, const QVariant& location);
};

} // namespace QMWidgets
