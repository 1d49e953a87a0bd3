#include "NativeAudioPlayer.h"

#include "AudioPlayerPlatform.h"
#include "SoundPlatform.h"

#include <QPointer>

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
    , internal(nullptr)
    // Unmuting a player that was never muted keeps the volume it started at.
    , savedVolume(kInitialVolume)
{
    // A player made while the sound module is still loading must not hold
    // the window until it is: it keeps what it is asked to do and does it
    // once the module is there.
    if (SoundPlatform::isLoading()) {
        waitingForPlatform = true;
        SoundPlatform::whenReady(this, [this](SoundPlatform* platform) { attach(platform); });
        return;
    }
    attach(SoundPlatform::instance());
}

void NativeAudioPlayer::attach(SoundPlatform* platform)
{
    waitingForPlatform = false;
    if (platform)
        internal = platform->createPlayer(this);
    if (internal) {
        // By name: the platform's object may come from a module of its own.
        QObject* source = internal->signalSource();
        connect(source, SIGNAL(positionChanged(qint64)), this, SIGNAL(positionChanged(qint64)));
        connect(source, SIGNAL(finished()), this, SIGNAL(finished()));
        connect(source, SIGNAL(failed()), this, SIGNAL(failed()));
        internal->applyVolume(m_volume);
    }
    const std::vector<std::function<void()>> calls = std::move(pendingCalls);
    pendingCalls.clear();
    for (const auto& call : calls)
        call();
}

bool NativeAudioPlayer::deferred(std::function<void()> call)
{
    if (!waitingForPlatform)
        return false;
    pendingCalls.push_back(std::move(call));
    return true;
}

NativeAudioPlayer::~NativeAudioPlayer() = default;

void NativeAudioPlayer::failWithoutPlatform()
{
    // Without the sound platform nothing can play: every sound fails, after
    // play() has returned like any other failure.
    QPointer<NativeAudioPlayer> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            emit self->failed();
    }, Qt::QueuedConnection);
}

void NativeAudioPlayer::play(const QString& path)
{
    if (deferred([this, path] { play(path); }))
        return;
    if (internal)
        internal->playFile(path);
    else
        failWithoutPlatform();
}

void NativeAudioPlayer::play()
{
    if (deferred([this] { play(); }))
        return;
    if (internal)
        internal->resume();
}

void NativeAudioPlayer::setFile(const QString& path)
{
    m_file = path;
    if (deferred([this, path] { setFile(path); }))
        return;
    if (internal)
        internal->setMediaFile(path);
    else
        failWithoutPlatform();
}

QString NativeAudioPlayer::file() const { return m_file; }

void NativeAudioPlayer::stop()
{
    if (deferred([this] { stop(); }))
        return;
    if (internal)
        internal->stopPlaying();
}

void NativeAudioPlayer::pause()
{
    if (deferred([this] { pause(); }))
        return;
    if (internal)
        internal->pausePlaying();
}

void NativeAudioPlayer::applyVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 100);
    if (internal)
        internal->applyVolume(m_volume);
}

void NativeAudioPlayer::setVolume(double volume) { applyVolume(mediaVolume(volume)); }

double NativeAudioPlayer::volume() const { return m_volume; }

void NativeAudioPlayer::setMuted(bool mute)
{
    if (mute) {
        savedVolume = volume();
        applyVolume(0);
    } else {
        applyVolume(mediaVolume(savedVolume));
    }
}

bool NativeAudioPlayer::isMuted() const { return m_volume <= 0; }

void NativeAudioPlayer::setPosition(qint64 milliseconds)
{
    if (deferred([this, milliseconds] { setPosition(milliseconds); }))
        return;
    if (internal)
        internal->seekTo(milliseconds);
}

qint64 NativeAudioPlayer::position() const { return internal ? internal->currentPosition() : 0; }

qint64 NativeAudioPlayer::duration() const { return internal ? internal->mediaDuration() : -1; }

bool NativeAudioPlayer::isPlaying() const { return internal && internal->playing(); }

bool NativeAudioPlayer::isPaused() const { return internal && internal->paused(); }

bool NativeAudioPlayer::isStopped() const { return !isPlaying() && !isPaused(); }

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_NativeAudioPlayer.cpp"
