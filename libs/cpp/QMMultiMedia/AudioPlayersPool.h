#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace QMMultiMedia {

class NativeAudioPlayer;

// Plays short sounds, each on a player of its own. With maxPlayers above 0
// the pool keeps at most that many players and reuses idle ones (a sound is
// dropped when all are busy); otherwise every sound gets a new player that
// goes away once the sound has ended or failed to load.
class AudioPlayersPool : public QObject
{
    Q_OBJECT
public:
    explicit AudioPlayersPool(int maxPlayers, QObject* parent = nullptr);
    // Stops and deletes the players still in the pool.
    ~AudioPlayersPool() override;

    void setVolume(int volume);
    int volume() const;
    void play(const QString& path);
    // Bounded pools only: a new player while below the limit, else the last
    // player in list order that is not playing, else null.
    NativeAudioPlayer* acquirePlayer();

    QList<NativeAudioPlayer*> players() const;

private slots:
    void slotPlayerFinished();

private:
    NativeAudioPlayer* createPlayer();

    QList<NativeAudioPlayer*> m_players;
    int maxPlayers;
    int m_volume = 1;
};

} // namespace QMMultiMedia
