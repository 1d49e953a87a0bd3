#include "AudioPoolPlayer.h"

#include "AudioPlayersPool.h"

namespace QMMultiMedia {

namespace {
AudioPoolPlayer* g_instance = nullptr;
}

AudioPoolPlayer::AudioPoolPlayer()
    : m_pool(new AudioPlayersPool(-1, nullptr))
{
}

AudioPoolPlayer* AudioPoolPlayer::instance()
{
    // Lives until the process ends, like the sounds it may still be playing.
    if (!g_instance)
        g_instance = new AudioPoolPlayer;
    return g_instance;
}

void AudioPoolPlayer::setVolume(int volume) { m_pool->setVolume(volume); }

void AudioPoolPlayer::play(const QString& path)
{
    emit playRequested(path);
    m_pool->play(path);
}

AudioPlayersPool* AudioPoolPlayer::pool() const { return m_pool; }

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_AudioPoolPlayer.cpp"
