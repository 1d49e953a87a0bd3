/*
 * Plays one file at a time by one of two routes, a voice in the shared sample engine or a
 * QMediaPlayer of its own, and mode tells which of them later requests reach. playFile picks the
 * route; the engine answers through the sample callbacks, and a sample it finds too long is moved
 * to the media player. A sampleId of 0 means that no voice is held. Setting new media goes through
 * resetForNewMedia, which lets its failure be reported afresh.
 */
#include "NativeAudioPlayerInternal.h"

#include "MediaUrlLinux.h"
#include "SampleEngine.h"

#include <QFileInfo>
#include <QMediaContent>
#include <QPointer>

#include <algorithm>

namespace QMMultiMedia {

NativeAudioPlayerInternal::NativeAudioPlayerInternal(QObject* parent)
    : QObject(parent)
{
}

// The engine was given this object as the voice's listener, so the voice is released before the
// listener goes.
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
    // setVolume may have been called before the player existed; the value it kept takes effect
    // here.
    mediaPlayer->setVolume(volume);
    return mediaPlayer;
}

void NativeAudioPlayerInternal::resetForNewMedia()
{
    duration = -1;
    m_failureReported = false;
    // Outdates a failure still queued for the earlier media, see reportFailureLater.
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
    // With the id cleared, a second call releases nothing, so callers need not check whether a
    // sample is held.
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
    // All three are set before the signal goes out: a slot that starts another sound from
    // finished() sets them anew, and clearing them afterwards would lose its voice. The start
    // returns to 0 so that resume() plays from the beginning.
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
    // Kept even when nothing is playing, since media() and playSample() read it when they next
    // start something.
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
    // Taken now and compared when the queued call runs. If it is 3 here and new media raise it to
    // 4 first, the call does nothing.
    const quint64 generation = m_mediaGeneration;
    QPointer<NativeAudioPlayerInternal> self(this);
    QMetaObject::invokeMethod(this, [self, generation] {
        // Media set since then have their own outcome.
        if (self && self->m_mediaGeneration == generation)
            self->reportFailure();
    }, Qt::QueuedConnection);
}

void NativeAudioPlayerInternal::setMediaFile(const QString& path)
{
    // Stopped before mode changes: once it is Media, stopPlaying() and pausePlaying() would no
    // longer reach the voice.
    stopSample();
    resetForNewMedia();
    mode = Mode::Media;
    // A path that does not exist passes this test and goes on to the media player; only something
    // that exists and is not a regular file is refused.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        // A named pipe or a device would keep the back end reading for ever;
        // such media are refused before the media player sees them.
        if (mediaPlayer)
            mediaPlayer->setMedia(QMediaContent());
        mode = Mode::None;
        reportFailureLater();
        return;
    }
    media()->setMedia(QMediaContent(localMediaUrl(path)));
}

void NativeAudioPlayerInternal::playFile(const QString& path)
{
    // Stopped before a route is chosen, so that a stream does not go on under a sample. The voice
    // of an earlier sample is released further on, by playSample(), setMediaFile() or the refusal
    // below.
    if (mediaPlayer)
        mediaPlayer->stop();
    if (SampleEngine::handles(path)) {
        resetForNewMedia();
        sampleStartMs = 0;
        playSample(path);
        return;
    }
    // A missing file, an empty path or anything but a regular file plays
    // nothing; the back end would report nothing at all for an empty path.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        stopSample();
        resetForNewMedia();
        mode = Mode::None;
        samplePath = path;
        reportFailureLater();
        return;
    }
    // Long media are streamed.
    setMediaFile(path);
    // Not null here: the path was found to be a regular file, so setMediaFile() went on to
    // media(), which creates the player.
    mediaPlayer->play();
}

void NativeAudioPlayerInternal::resume()
{
    switch (mode) {
    case Mode::Media:
        media()->play();
        break;
    case Mode::Sample:
        if (sampleState == SampleState::Paused) {
            sampleState = SampleState::Playing;
            SampleEngine::instance()->setPaused(sampleId, false);
        } else if (sampleState == SampleState::Stopped) {
            // The start is 0 after a stop or a natural end, or wherever seekTo() put it since:
            // stop, seekTo(1500), resume plays from 1500 ms.
            playSample(samplePath, sampleStartMs);
        }
        break;
    case Mode::None:
        break;
    }
}

void NativeAudioPlayerInternal::stopPlaying()
{
    if (mode == Mode::Sample) {
        stopSample();
        sampleStartMs = 0;
    } else if (mediaPlayer) {
        mediaPlayer->stop();
    }
}

void NativeAudioPlayerInternal::pausePlaying()
{
    if (mode == Mode::Sample) {
        // A sample that has ended holds no voice to pause and must stay Stopped, or resume() would
        // try to unpause it instead of playing it again.
        if (sampleState == SampleState::Playing) {
            sampleState = SampleState::Paused;
            SampleEngine::instance()->setPaused(sampleId, true);
        }
    } else if (mediaPlayer) {
        mediaPlayer->pause();
    }
}

void NativeAudioPlayerInternal::seekTo(qint64 milliseconds)
{
    if (mode == Mode::Sample) {
        // A negative request counts as the start: -200 becomes 0. With a voice the engine moves
        // it; without one the position is kept for the next resume().
        const qint64 at = std::max<qint64>(0, milliseconds);
        if (sampleId != 0)
            SampleEngine::instance()->seek(sampleId, at);
        else
            sampleStartMs = at;
    } else {
        media()->setPosition(milliseconds);
    }
}

qint64 NativeAudioPlayerInternal::currentPosition() const
{
    if (mode == Mode::Sample) {
        // Without a voice the answer is the place where the sample would start next, so a seek
        // made while stopped shows at once.
        if (sampleId != 0)
            return SampleEngine::instance()->positionMs(sampleId);
        return sampleStartMs;
    }
    return mediaPlayer ? mediaPlayer->position() : 0;
}

bool NativeAudioPlayerInternal::playing() const
{
    // Told from this object's own state, which playSample() sets before it calls the engine, so a
    // sample counts as playing from the request on.
    if (mode == Mode::Sample)
        return sampleState == SampleState::Playing;
    return mediaPlayer && mediaPlayer->state() == QMediaPlayer::PlayingState;
}

bool NativeAudioPlayerInternal::paused() const
{
    if (mode == Mode::Sample)
        return sampleState == SampleState::Paused;
    return mediaPlayer && mediaPlayer->state() == QMediaPlayer::PausedState;
}

} // namespace QMMultiMedia
