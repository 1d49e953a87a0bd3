#include "NativeAudioPlayer.h"

#include "MediaUrlLinux.h"
#include "NativeAudioPlayerInternal.h"

#include <QMediaContent>
#include <QMediaPlayer>

#include <algorithm>
#include <cmath>

namespace QMMultiMedia {

namespace {

constexpr int kInitialVolume = 50;

// The media player's volume for a requested one: truncated toward zero and
// capped at 100; the media player itself keeps it from going below 0.
int mediaVolume(double volume)
{
    if (std::isnan(volume) || volume < 0)
        return 0;
    return static_cast<int>(std::min(volume, 100.0));
}

} // namespace

NativeAudioPlayer::NativeAudioPlayer(QObject* parent)
    : QObject(parent)
    , internal(new NativeAudioPlayerInternal(this))
    // Unmuting a player that was never muted keeps the volume it started at.
    , savedVolume(kInitialVolume)
{
    QMediaPlayer* player = internal->mediaPlayer;
    connect(player, &QMediaPlayer::positionChanged, internal,
            &NativeAudioPlayerInternal::positionChanged);
    connect(internal, &NativeAudioPlayerInternal::positionChanged, this,
            &NativeAudioPlayer::positionChanged);
    connect(player, &QMediaPlayer::durationChanged, internal,
            &NativeAudioPlayerInternal::setDuration);
    // The internal object's status slots are private; reach them by
    // signature.
    connect(player, SIGNAL(mediaStatusChanged(QMediaPlayer::MediaStatus)), internal,
            SLOT(slotMediaStatusChanged(QMediaPlayer::MediaStatus)));
    connect(player, SIGNAL(error(QMediaPlayer::Error)), internal,
            SLOT(slotError(QMediaPlayer::Error)));
    player->setVolume(kInitialVolume);
    connect(internal, &NativeAudioPlayerInternal::finished, this, &NativeAudioPlayer::finished);
    connect(internal, &NativeAudioPlayerInternal::failed, this, &NativeAudioPlayer::failed);
}

NativeAudioPlayer::~NativeAudioPlayer() = default;

void NativeAudioPlayer::setMedia(const QString& path)
{
    internal->resetForNewMedia();
    internal->mediaPlayer->setMedia(QMediaContent(localMediaUrl(path)));
}

void NativeAudioPlayer::play(const QString& path)
{
    setMedia(path);
    internal->mediaPlayer->play();
    // An empty path only clears the media, and the backend reports nothing
    // for it; without this the unbounded pool would keep the player forever.
    if (path.isEmpty())
        internal->reportFailure();
}

void NativeAudioPlayer::play() { internal->mediaPlayer->play(); }

void NativeAudioPlayer::setFile(const QString& path)
{
    m_file = path;
    setMedia(path);
}

QString NativeAudioPlayer::file() const { return m_file; }

void NativeAudioPlayer::stop() { internal->mediaPlayer->stop(); }

void NativeAudioPlayer::pause() { internal->mediaPlayer->pause(); }

void NativeAudioPlayer::setVolume(double volume)
{
    internal->mediaPlayer->setVolume(mediaVolume(volume));
}

double NativeAudioPlayer::volume() const { return internal->mediaPlayer->volume(); }

void NativeAudioPlayer::setMuted(bool mute)
{
    if (mute) {
        savedVolume = volume();
        internal->mediaPlayer->setVolume(0);
    } else {
        internal->mediaPlayer->setVolume(mediaVolume(savedVolume));
    }
}

bool NativeAudioPlayer::isMuted() const { return internal->mediaPlayer->volume() <= 0; }

void NativeAudioPlayer::setPosition(qint64 milliseconds)
{
    internal->mediaPlayer->setPosition(milliseconds);
}

qint64 NativeAudioPlayer::position() const { return internal->mediaPlayer->position(); }

qint64 NativeAudioPlayer::duration() const { return internal->duration; }

bool NativeAudioPlayer::isPlaying() const
{
    return internal->mediaPlayer->state() == QMediaPlayer::PlayingState;
}

bool NativeAudioPlayer::isPaused() const
{
    return internal->mediaPlayer->state() == QMediaPlayer::PausedState;
}

bool NativeAudioPlayer::isStopped() const
{
    return internal->mediaPlayer->state() == QMediaPlayer::StoppedState;
}

} // namespace QMMultiMedia
