#pragma once

#include "AudioPlayerPlatform.h"
#include "SampleVoiceListener.h"

#include <QMediaPlayer>
#include <QObject>
#include <QString>

namespace QMMultiMedia {

// The media side of a NativeAudioPlayer. A short sound played by path goes
// through the process-wide sample engine (decoded once, mixed with every
// other sound, no thread or stream of its own); media set with setFile, for
// the looping player and the playlist, go through a QMediaPlayer, which is
// created only when such media first come, so that a player for a note costs
// no back-end work on the GUI thread.
class NativeAudioPlayerInternal : public QObject, public AudioPlayerPlatform, public SampleVoiceListener
{
    Q_OBJECT
public:
    enum class Mode { None, Sample, Media };
    enum class SampleState { Stopped, Playing, Paused };

    explicit NativeAudioPlayerInternal(QObject* parent = nullptr);
    ~NativeAudioPlayerInternal() override;

    // Called whenever new media is set: the length is unknown again and a
    // failure of the new media may be reported.
    void resetForNewMedia();
    // Emits failed() unless it already went out for the current media.
    void reportFailure();
    // The same, on the next turn of the event loop.
    void reportFailureLater();

    // The media player, created on first use with the current volume.
    QMediaPlayer* media();

    // The player's requests.
    QObject* signalSource() override { return this; }
    void playFile(const QString& path) override;
    void resume() override;
    void setMediaFile(const QString& path) override;
    void stopPlaying() override;
    void pausePlaying() override;
    void applyVolume(int volume) override { setVolume(volume); }
    void seekTo(qint64 milliseconds) override;
    qint64 currentPosition() const override;
    qint64 mediaDuration() const override { return duration; }
    bool playing() const override;
    bool paused() const override;

    // Plays a short file through the sample engine from offsetMs.
    void playSample(const QString& path, qint64 offsetMs = 0);
    void stopSample();

    QMediaPlayer* mediaPlayer = nullptr;
    qint64 duration = -1;
    int volume = 50;
    Mode mode = Mode::None;
    SampleState sampleState = SampleState::Stopped;
    QString samplePath;
    quint64 sampleId = 0;
    // Where a stopped or ended sample starts again.
    qint64 sampleStartMs = 0;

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
    void sampleStarted(qint64 durationMs) override;
    void sampleEnded() override;
    void sampleFailed(bool tooLong) override;

    bool m_failureReported = false;
    quint64 m_mediaGeneration = 0;
};

} // namespace QMMultiMedia
