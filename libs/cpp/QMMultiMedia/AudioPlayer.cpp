#include "AudioPlayer.h"

#include "NativeAudioPlayer.h"

#include <QMWidgets/App.h>

#include <QTimer>

namespace QMMultiMedia {

namespace {

// Qt's media player, with a busy sound server, now and then starts a round
// that plays on for ever at one position and never reports its end: the
// loop stopped without a word. A round whose position has stood still while
// it plays for this many checks is started again, from the file. A round's
// normal start and end can hold one position for a few seconds on a busy
// machine.
constexpr int kRoundWatchMs = 1000;
constexpr int kStillChecks = 6;

const char* const muteKey = "/SoundMute";
const char* const volumeKey = "/SoundVolume";
// Half volume on the media player's 0 to 100 scale.
constexpr double defaultVolume = 50;

} // namespace

AudioPlayer* AudioPlayer::instance()
{
    static AudioPlayer* player = nullptr;
    if (!player) {
        player = new AudioPlayer;
        const bool mute = QMWidgets::App::instance()->value(muteKey, false).toBool();
        const double volume = QMWidgets::App::instance()->value(volumeKey, defaultVolume).toDouble();
        // While muted the stored volume is 0, which keeps the player silent.
        player->player->setMuted(mute);
        player->player->setVolume(volume);
    }
    return player;
}

AudioPlayer::AudioPlayer()
    : player(new NativeAudioPlayer(this))
{
    connect(player, &NativeAudioPlayer::finished, this, &AudioPlayer::finished);
    connect(player, &NativeAudioPlayer::positionChanged, this, &AudioPlayer::positionChanged);
    connect(player, &NativeAudioPlayer::finished, this, &AudioPlayer::roundFinished);
    // The instance lives as long as the process; quitting is when its
    // settings are saved.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AudioPlayer::slotSetAboutToQuit);
    roundWatch = new QTimer(this);
    roundWatch->setInterval(kRoundWatchMs);
    connect(roundWatch, &QTimer::timeout, this, &AudioPlayer::watchRound);
}

AudioPlayer::~AudioPlayer()
{
    slotSetAboutToQuit();
}

void AudioPlayer::play(const QString& path, bool looped)
{
    ++playCount;
    player->setFile(path);
    looping = looped;
    if (looped) {
        stopRequested = false;
        loopedPlay();
    } else {
        player->stop();
        player->play();
    }
}

void AudioPlayer::play() { player->play(); }

void AudioPlayer::stop()
{
    stopRequested = true;
    player->stop();
}

void AudioPlayer::slotStop() { stop(); }

void AudioPlayer::pause() { player->pause(); }

void AudioPlayer::loopedPlay()
{
    if (stopRequested || !looping)
        return;
    player->stop();
    player->play();
    watchedPosition = -1;
    stillChecks = 0;
    roundWatch->start();
}

void AudioPlayer::watchRound()
{
    if (!looping || stopRequested) {
        roundWatch->stop();
        return;
    }
    const qint64 position = player->position();
    if (!player->isPlaying() || position != watchedPosition) {
        watchedPosition = position;
        stillChecks = 0;
        return;
    }
    if (++stillChecks >= kStillChecks) {
        // Stopping and playing again leaves such a round where it is; the
        // media player is given the file anew, which builds its playback
        // afresh.
        player->setFile(player->file());
        loopedPlay();
    }
}

void AudioPlayer::roundFinished()
{
    if (!looping || stopRequested)
        return;
    // The next round starts once the media player has finished reporting
    // the end of this one.
    const quint64 round = playCount;
    QTimer::singleShot(0, this, [this, round] {
        if (round == playCount)
            loopedPlay();
    });
}

void AudioPlayer::slotSetAboutToQuit()
{
    if (QMWidgets::App* app = QMWidgets::App::instance()) {
        app->setValue(volumeKey, player->volume());
        app->setValue(muteKey, player->isMuted());
    }
    quitting = true;
    stopRequested = true;
    player->stop();
}

void AudioPlayer::setMuted(bool mute) { player->setMuted(mute); }
bool AudioPlayer::isMuted() const { return player->isMuted(); }
void AudioPlayer::setVolume(double volume) { player->setVolume(volume); }
double AudioPlayer::volume() const { return player->volume(); }
qint64 AudioPlayer::duration() const { return player->duration(); }
qint64 AudioPlayer::position() const { return player->position(); }
void AudioPlayer::setPosition(qint64 milliseconds) { player->setPosition(milliseconds); }
qint64 AudioPlayer::remainingTime() const { return player->duration() - player->position(); }
bool AudioPlayer::isPlaying() const { return player->isPlaying(); }
bool AudioPlayer::isStopped() const { return player->isStopped(); }
bool AudioPlayer::isPaused() const { return player->isPaused(); }
QString AudioPlayer::file() const { return player->file(); }

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_AudioPlayer.cpp"
