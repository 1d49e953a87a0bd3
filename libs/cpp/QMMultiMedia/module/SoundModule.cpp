// The sound platform as a module of its own: the application loads it after
// its first frame, and with it Qt Multimedia and the sound and codec
// libraries that the first frame does not need.
#include <QMMultiMedia/MultimediaSoundPlatform.h>

#include <QtGlobal>

extern "C" Q_DECL_EXPORT QMMultiMedia::SoundPlatform* strumvaleSoundModule()
{
    return strumvaleLinkedSoundPlatform();
}
