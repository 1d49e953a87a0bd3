#pragma once

#include <QtGlobal>

namespace QMMultiMedia {

// What the sample engine tells the owner of a sound, always on the GUI
// thread and never from inside the owner's own call into the engine.
class SampleVoiceListener
{
public:
    // The sound's first frame has left the mixer.
    virtual void sampleStarted(qint64 durationMs) = 0;
    // The sound's last frame has left the mixer.
    virtual void sampleEnded() = 0;
    // Nothing will sound: the file is missing, not a regular file or not
    // audio; or, with tooLong, too long to keep in memory.
    virtual void sampleFailed(bool tooLong) = 0;

protected:
    ~SampleVoiceListener() = default;
};

} // namespace QMMultiMedia
