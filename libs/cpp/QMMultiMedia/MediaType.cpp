/*
 * Sorts a file into video, audio, image or other by comparing the end of its name with fixed lists
 * of extensions. The file itself is not opened, so a name alone is enough.
 */
#include "MediaType.h"

#include <initializer_list>

namespace QMMultiMedia {

namespace {

bool endsWithAny(const QString& name, std::initializer_list<const char*> extensions)
{
    for (const char* extension : extensions) {
        if (name.endsWith(QLatin1String(extension)))
            return true;
    }
    return false;
}

} // namespace

int mediaType(const QString& fileName)
{
    // Lowered once because endsWith compares case by default and the lists are lower case: "A.JPG"
    // becomes "a.jpg" and counts as Image.
    const QString name = fileName.toLower();
    if (endsWithAny(name, { ".avi", ".mp4", ".mov", ".wmv", ".3gp", ".3g2", ".m4v", ".mpg", ".flv",
                            ".swf", ".mkv", ".asf", ".vob" }))
        return Video;
    if (endsWithAny(name, { ".wav", ".mp3", ".m4a", ".wma", ".ac3", ".aac", ".ogg", ".3ga", ".aiff" }))
        return Audio;
    if (endsWithAny(name, { ".jpg", ".png", ".bmp", ".tif", ".tiff", ".jpeg", ".gif" }))
        return Image;
    return Other;
}

bool isAudio(const QString& fileName) { return mediaType(fileName) == Audio; }
bool isVideo(const QString& fileName) { return mediaType(fileName) == Video; }
bool isImage(const QString& fileName) { return mediaType(fileName) == Image; }

} // namespace QMMultiMedia
