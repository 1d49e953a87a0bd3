#include "NativeAudioPlayer.h"

#include "MediaUrlLinux.h"
#include "NativeAudioPlayerInternal.h"
#include "SampleEngine.h"

#include <QFileInfo>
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

using Mode = NativeAudioPlayerInternal::Mode;
using SampleState = NativeAudioPlayerInternal::SampleState;

} // namespace

NativeAudioPlayer::NativeAudioPlayer(QObject* parent)
    : QObject(parent)
    , internal(new NativeAudioPlayerInternal(this))
    // Unmuting a player that was never muted keeps the volume it started at.
    , savedVolume(kInitialVolume)
{
    internal->volume = kInitialVolume;
    connect(internal, &NativeAudioPlayerInternal::positionChanged, this,
            &NativeAudioPlayer::positionChanged);
    connect(internal, &NativeAudioPlayerInternal::finished, this, &NativeAudioPlayer::finished);
    connect(internal, &NativeAudioPlayerInternal::failed, this, &NativeAudioPlayer::failed);
}

NativeAudioPlayer::~NativeAudioPlayer() = default;

void NativeAudioPlayer::setMedia(const QString& path)
{
    internal->stopSample();
    internal->resetForNewMedia();
    internal->mode = Mode::Media;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        // A named pipe or a device would keep the back end reading for ever;
        // such media are refused before the media player sees them.
        if (internal->mediaPlayer)
            internal->mediaPlayer->setMedia(QMediaContent());
        internal->mode = Mode::None;
        internal->reportFailureLater();
        return;
    }
    internal->media()->setMedia(QMediaContent(localMediaUrl(path)));
}

void NativeAudioPlayer::play(const QString& path)
{
    if (internal->mediaPlayer)
        internal->mediaPlayer->stop();
    if (SampleEngine::handles(path)) {
        internal->resetForNewMedia();
        internal->sampleStartMs = 0;
        internal->playSample(path);
        return;
    }
    // A missing file, an empty path or anything but a regular file plays
    // nothing; the back end would report nothing at all for an empty path.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        internal->stopSample();
        internal->resetForNewMedia();
        internal->mode = Mode::None;
        internal->samplePath = path;
        internal->reportFailureLater();
        return;
    }
    // Long media are streamed.
    setMedia(path);
    internal->mediaPlayer->play();
}

void NativeAudioPlayer::play()
{
    switch (internal->mode) {
    case Mode::Media:
        internal->media()->play();
        break;
    case Mode::Sample:
        if (internal->sampleState == SampleState::Paused) {
            internal->sampleState = SampleState::Playing;
            SampleEngine::instance()->setPaused(internal->sampleId, false);
        } else if (internal->sampleState == SampleState::Stopped) {
            internal->playSample(internal->samplePath, internal->sampleStartMs);
        }
        break;
    case Mode::None:
        break;
    }
}

void NativeAudioPlayer::setFile(const QString& path)
{
    m_file = path;
    setMedia(path);
}

QString NativeAudioPlayer::file() const { return m_file; }

void NativeAudioPlayer::stop()
{
    if (internal->mode == Mode::Sample) {
        internal->stopSample();
        internal->sampleStartMs = 0;
    } else if (internal->mediaPlayer) {
        internal->mediaPlayer->stop();
    }
}

void NativeAudioPlayer::pause()
{
    if (internal->mode == Mode::Sample) {
        if (internal->sampleState == SampleState::Playing) {
            internal->sampleState = SampleState::Paused;
            SampleEngine::instance()->setPaused(internal->sampleId, true);
        }
    } else if (internal->mediaPlayer) {
        internal->mediaPlayer->pause();
    }
}

void NativeAudioPlayer::setVolume(double volume) { internal->setVolume(mediaVolume(volume)); }

double NativeAudioPlayer::volume() const { return internal->volume; }

void NativeAudioPlayer::setMuted(bool mute)
{
    if (mute) {
        savedVolume = volume();
        internal->setVolume(0);
    } else {
        internal->setVolume(mediaVolume(savedVolume));
    }
}

bool NativeAudioPlayer::isMuted() const { return internal->volume <= 0; }

void NativeAudioPlayer::setPosition(qint64 milliseconds)
{
    if (internal->mode == Mode::Sample) {
        const qint64 at = std::max<qint64>(0, milliseconds);
        if (internal->sampleId != 0)
            SampleEngine::instance()->seek(internal->sampleId, at);
        else
            internal->sampleStartMs = at;
    } else {
        internal->media()->setPosition(milliseconds);
    }
}

qint64 NativeAudioPlayer::position() const
{
    if (internal->mode == Mode::Sample) {
        if (internal->sampleId != 0)
            return SampleEngine::instance()->positionMs(internal->sampleId);
        return internal->sampleStartMs;
    }
    return internal->mediaPlayer ? internal->mediaPlayer->position() : 0;
}

qint64 NativeAudioPlayer::duration() const { return internal->duration; }

bool NativeAudioPlayer::isPlaying() const
{
    if (internal->mode == Mode::Sample)
        return internal->sampleState == SampleState::Playing;
    return internal->mediaPlayer && internal->mediaPlayer->state() == QMediaPlayer::PlayingState;
}

bool NativeAudioPlayer::isPaused() const
{
    if (internal->mode == Mode::Sample)
        return internal->sampleState == SampleState::Paused;
    return internal->mediaPlayer && internal->mediaPlayer->state() == QMediaPlayer::PausedState;
}

bool NativeAudioPlayer::isStopped() const { return !isPlaying() && !isPaused(); }

} // namespace QMMultiMedia
