#include "NativeAudioPlayerInternal.h"

#include <algorithm>

namespace QMMultiMedia {

NativeAudioPlayerInternal::NativeAudioPlayerInternal(QObject* parent)
    : QObject(parent)
    , mediaPlayer(new QMediaPlayer(this))
{
}

void NativeAudioPlayerInternal::resetForNewMedia()
{
    duration = -1;
    m_failureReported = false;
}

void NativeAudioPlayerInternal::setDuration(qint64 n) { duration = n; }

void NativeAudioPlayerInternal::setPosition(qint64 n) { mediaPlayer->setPosition(n); }

void NativeAudioPlayerInternal::setVolume(int n) { mediaPlayer->setVolume(std::min(n, 100)); }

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

} // namespace QMMultiMedia
