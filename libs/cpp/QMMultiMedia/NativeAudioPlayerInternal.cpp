#include "NativeAudioPlayerInternal.h"

#include "MediaUrlLinux.h"
#include "SampleEngine.h"

#include <QMediaContent>
#include <QPointer>

#include <algorithm>

namespace QMMultiMedia {

NativeAudioPlayerInternal::NativeAudioPlayerInternal(QObject* parent)
    : QObject(parent)
{
}

NativeAudioPlayerInternal::~NativeAudioPlayerInternal() { stopSample(); }

QMediaPlayer* NativeAudioPlayerInternal::media()
{
    if (mediaPlayer)
        return mediaPlayer;
    mediaPlayer = new QMediaPlayer(this);
    connect(mediaPlayer, &QMediaPlayer::positionChanged, this, &NativeAudioPlayerInternal::positionChanged);
    connect(mediaPlayer, &QMediaPlayer::durationChanged, this, &NativeAudioPlayerInternal::setDuration);
    connect(mediaPlayer, &QMediaPlayer::mediaStatusChanged, this,
            &NativeAudioPlayerInternal::slotMediaStatusChanged);
    connect(mediaPlayer, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            &NativeAudioPlayerInternal::slotError);
    mediaPlayer->setVolume(volume);
    return mediaPlayer;
}

void NativeAudioPlayerInternal::resetForNewMedia()
{
    duration = -1;
    m_failureReported = false;
    ++m_mediaGeneration;
}

void NativeAudioPlayerInternal::playSample(const QString& path, qint64 offsetMs)
{
    stopSample();
    mode = Mode::Sample;
    samplePath = path;
    sampleState = SampleState::Playing;
    sampleId = SampleEngine::instance()->play(path, volume, this, offsetMs);
}

void NativeAudioPlayerInternal::stopSample()
{
    // After the application object has gone the engine has too.
    if (SampleEngine* engine = SampleEngine::existing(); engine && sampleId != 0)
        engine->release(sampleId);
    sampleId = 0;
    sampleState = SampleState::Stopped;
}

void NativeAudioPlayerInternal::sampleStarted(qint64 durationMs)
{
    if (duration != durationMs)
        setDuration(durationMs);
}

void NativeAudioPlayerInternal::sampleEnded()
{
    sampleId = 0;
    sampleState = SampleState::Stopped;
    sampleStartMs = 0;
    emit finished();
}

void NativeAudioPlayerInternal::sampleFailed(bool tooLong)
{
    sampleId = 0;
    sampleState = SampleState::Stopped;
    if (tooLong) {
        // Too long to keep as PCM: streamed like any long media instead.
        mode = Mode::Media;
        media()->setMedia(QMediaContent(localMediaUrl(samplePath)));
        mediaPlayer->play();
        return;
    }
    reportFailure();
}

void NativeAudioPlayerInternal::setDuration(qint64 n) { duration = n; }

void NativeAudioPlayerInternal::setPosition(qint64 n) { media()->setPosition(n); }

void NativeAudioPlayerInternal::setVolume(int n)
{
    volume = std::clamp(n, 0, 100);
    if (mediaPlayer)
        mediaPlayer->setVolume(volume);
    if (SampleEngine* engine = SampleEngine::existing(); engine && sampleId != 0)
        engine->setVolume(sampleId, volume);
}

void NativeAudioPlayerInternal::slotMediaStatusChanged(QMediaPlayer::MediaStatus mst)
{
    if (mst == QMediaPlayer::EndOfMedia)
        emit finished();
    else if (mst == QMediaPlayer::InvalidMedia)
        reportFailure();
}

void NativeAudioPlayerInternal::slotError(QMediaPlayer::Error error)
{
    if (error != QMediaPlayer::NoError)
        reportFailure();
}

void NativeAudioPlayerInternal::reportFailure()
{
    // The backend reports a broken file both as invalid media and as an
    // error; listeners hear of it once.
    if (m_failureReported)
        return;
    m_failureReported = true;
    emit failed();
}

void NativeAudioPlayerInternal::reportFailureLater()
{
    const quint64 generation = m_mediaGeneration;
    QPointer<NativeAudioPlayerInternal> self(this);
    QMetaObject::invokeMethod(this, [self, generation] {
        // Media set since then have their own outcome.
        if (self && self->m_mediaGeneration == generation)
            self->reportFailure();
    }, Qt::QueuedConnection);
}

} // namespace QMMultiMedia
