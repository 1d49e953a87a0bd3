#pragma once

#include <QMediaPlayer>
#include <QObject>

namespace QMMultiMedia {

// The media side of a NativeAudioPlayer: owns the QMediaPlayer and turns its
// status reports into the player's few signals.
class NativeAudioPlayerInternal : public QObject
{
    Q_OBJECT
public:
    explicit NativeAudioPlayerInternal(QObject* parent = nullptr);

    // Called whenever new media is set: the length is unknown again and a
    // failure of the new media may be reported.
    void resetForNewMedia();
    // Emits failed() unless it already went out for the current media.
    void reportFailure();

    QMediaPlayer* mediaPlayer;
    qint64 duration = -1;

signals:
    void finished();
    void positionChanged(qint64 position);
    // The media could not be loaded or played; reported once per media.
    void failed();

public slots:
    void setDuration(qint64 n);
    void setPosition(qint64 n);
    void setVolume(int n);

private slots:
    void slotMediaStatusChanged(QMediaPlayer::MediaStatus mst);
    void slotError(QMediaPlayer::Error error);

private:
    bool m_failureReported = false;
};

} // namespace QMMultiMedia
