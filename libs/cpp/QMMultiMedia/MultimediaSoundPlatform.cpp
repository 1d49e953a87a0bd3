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

void MultimediaSoundPlatform::forwardNotices(std::function<void(const QString& why)> report)
{
    SoundNotice::instance()->handOn();
    QObject::connect(SampleEngine::instance(), &SampleEngine::soundUnavailable, SampleEngine::instance(),
                     [report](const QString& why) { report(why); });
}

} // namespace QMMultiMedia

extern "C" QMMultiMedia::SoundPlatform* strumvaleLinkedSoundPlatform()
{
    static QMMultiMedia::MultimediaSoundPlatform platform;
    return &platform;
}
