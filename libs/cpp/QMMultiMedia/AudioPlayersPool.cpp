#include "AudioPlayersPool.h"

#include "NativeAudioPlayer.h"

namespace QMMultiMedia {

AudioPlayersPool::AudioPlayersPool(int maxPlayers, QObject* parent)
    : QObject(parent)
    , maxPlayers(maxPlayers)
{
}

AudioPlayersPool::~AudioPlayersPool()
{
    // The list is the players' only owner.
    qDeleteAll(m_players);
}

void AudioPlayersPool::setVolume(int volume) { m_volume = volume; }

int AudioPlayersPool::volume() const { return m_volume; }

QList<NativeAudioPlayer*> AudioPlayersPool::players() const { return m_players; }

NativeAudioPlayer* AudioPlayersPool::createPlayer()
{
    auto* player = new NativeAudioPlayer(nullptr);
    player->setVolume(m_volume);
    m_players.append(player);
    return player;
}

void AudioPlayersPool::play(const QString& path)
{
    if (maxPlayers > 0) {
        if (NativeAudioPlayer* player = acquirePlayer())
            player->play(path);
        return;
    }
    NativeAudioPlayer* player = createPlayer();
    // Connected before playing: a file that cannot even be opened may be
    // reported while play() is still running.
    connect(player, &NativeAudioPlayer::finished, this, &AudioPlayersPool::slotPlayerFinished);
    connect(player, &NativeAudioPlayer::failed, this, &AudioPlayersPool::slotPlayerFinished);
    player->play(path);
}

NativeAudioPlayer* AudioPlayersPool::acquirePlayer()
{
    const int n = m_players.size();
    if (n < maxPlayers)
        return createPlayer();
    if (n <= 0)
        return nullptr;
    NativeAudioPlayer* free = nullptr;
    for (NativeAudioPlayer* player : qAsConst(m_players)) {
        if (!player->isPlaying())
            free = player;
    }
    return free;
}

void AudioPlayersPool::slotPlayerFinished()
{
    auto* player = qobject_cast<NativeAudioPlayer*>(sender());
    if (!player)
        return;
    const int index = m_players.indexOf(player);
    if (index < 0)
        return;
    m_players.removeAt(index);
    player->deleteLater();
}

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_AudioPlayersPool.cpp"
