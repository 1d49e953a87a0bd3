#pragma once

#include <QStringList>

#include <functional>

class QObject;

namespace QMMultiMedia {

class AudioPlayerPlatform;

// The code that makes sound (the sample engine, Qt Multimedia's media player)
// and the libraries it needs. Programs and tests that link it get it at once;
// the application instead loads it as a module after its first frame, so
// that neither Qt Multimedia nor its sound and codec libraries are loaded
// before the window is on screen.
class SoundPlatform
{
public:
    virtual ~SoundPlatform() = default;

    // A new player's platform side, created as a Qt child of owner.
    virtual AudioPlayerPlatform* createPlayer(QObject* owner) = 0;
    // Opens the output, loads the media back end and decodes the files
    // ahead of need.
    virtual void warmUp(const QStringList& preload) = 0;
    // What the platform reports (see SoundNotice): nothing can be heard and
    // why, sound is back, a sound file could not be played.
    enum class Notice { Unavailable, Available, Missing };
    // Hands the platform's reports to the program's own notice: a module
    // has a notice of its own that nobody listens to.
    virtual void forwardNotices(std::function<void(Notice, const QString& text)> report) = 0;

    // The platform, loaded now if it is neither linked nor loaded yet; null
    // when the module cannot be loaded (then no sound plays).
    static SoundPlatform* instance();
    // Calls job with the platform (or null) on context's thread in a later
    // event-loop turn; a module still to be loaded is loaded on a thread of
    // its own meanwhile, so the caller's thread never waits for it.
    static void whenReady(QObject* context, std::function<void(SoundPlatform*)> job);
    // True while the module is being loaded on its own thread: asking for
    // instance() then would wait for it.
    static bool isLoading();
    // True when the program links the platform instead of loading it.
    static bool isLinked();
    // Where the module is looked for, in order.
    static QStringList moduleCandidates();
};

} // namespace QMMultiMedia
