/*
 * Joins the sound platform's interface to the process-wide sample engine and gives each owner a
 * player object of its own. The engine's signals are turned into calls of one report function.
 */
#include "MultimediaSoundPlatform.h"

#include "NativeAudioPlayerInternal.h"
#include "SampleEngine.h"
#include "SoundNotice.h"

namespace QMMultiMedia {

AudioPlayerPlatform* MultimediaSoundPlatform::createPlayer(QObject* owner)
{
    return new NativeAudioPlayerInternal(owner);
}

void MultimediaSoundPlatform::warmUp(const QStringList& preload) { SampleEngine::instance()->warmUp(preload); }

void MultimediaSoundPlatform::forwardNotices(std::function<void(Notice, const QString& text)> report)
{
    SoundNotice::instance()->handOn();
    SampleEngine* engine = SampleEngine::instance();
    // The engine is also the context object, so these connections and their copies of report end
    // with it. Each call adds a new set: calling twice would report every notice twice.
    QObject::connect(engine, &SampleEngine::soundUnavailable, engine,
                     [report](const QString& why) { report(Notice::Unavailable, why); });
    QObject::connect(engine, &SampleEngine::soundAvailable, engine,
                     [report] { report(Notice::Available, QString()); });
    QObject::connect(engine, &SampleEngine::soundMissing, engine,
                     [report](const QString& path) { report(Notice::Missing, path); });
}

} // namespace QMMultiMedia

extern "C" QMMultiMedia::SoundPlatform* strumvaleLinkedSoundPlatform()
{
    static QMMultiMedia::MultimediaSoundPlatform platform;
    return &platform;
}
