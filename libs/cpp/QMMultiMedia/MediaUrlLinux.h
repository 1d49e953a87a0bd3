#pragma once

#include <QString>
#include <QUrl>

namespace QMMultiMedia {

// The media URL of a file path for Qt Multimedia on Linux. The GStreamer
// backend cannot open a relative "file:" URL, so a relative path is taken
// against the current working directory first.
QUrl localMediaUrl(const QString& path);

} // namespace QMMultiMedia
