#pragma once

#include "SoundPlatform.h"

namespace QMMultiMedia {

// The sound platform made of the sample engine (short sounds) and Qt
// Multimedia's media player (long media), behind NativeAudioPlayerInternal.
class MultimediaSoundPlatform : public SoundPlatform
{
public:
    AudioPlayerPlatform* createPlayer(QObject* owner) override;
    void warmUp(const QStringList& preload) override;
    void forwardNotices(std::function<void(Notice, const QString& text)> report) override;
};

} // namespace QMMultiMedia

// The platform of a program that links it; the module hands out the same.
extern "C" QMMultiMedia::SoundPlatform* strumvaleLinkedSoundPlatform();
