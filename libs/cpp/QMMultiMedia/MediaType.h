#pragma once

#include <QString>

namespace QMMultiMedia {

// What a file holds, told by the end of its name.
enum MediaType { Audio = 0, Video = 1, Image = 2, Other = 4 };

int mediaType(const QString& fileName);
bool isAudio(const QString& fileName);
bool isVideo(const QString& fileName);
bool isImage(const QString& fileName);

} // namespace QMMultiMedia
