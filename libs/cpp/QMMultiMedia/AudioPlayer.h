#pragma once

#include <QObject>
#include <QString>

class QTimer;

namespace QMMultiMedia {

class NativeAudioPlayer;

// The library's single-track player: one sound at a time, once or repeated
// until stopped. Its volume and mute state come from the settings
// "/SoundVolume" and "/SoundMute" and go back there when the program quits.
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    static AudioPlayer* instance();
    ~AudioPlayer() override;

    // A looped play starts the sound again each time it reaches its end,
    // until stop(); a play without looping plays it once and ends any loop.
    void play(const QString& path, bool looped);
    // Starts or resumes the current media; a paused loop goes on looping.
    void play();
    void stop();
    void pause();

    bool isMuted() const;
    double volume() const;
    qint64 duration() const;
    qint64 position() const;
    void setPosition(qint64 milliseconds);
    qint64 remainingTime() const;
    bool isPlaying() const;
    bool isStopped() const;
    bool isPaused() const;
    QString file() const;

signals:
    void stopped();
    void finished();
    void positionChanged(qint64 position);

public slots:
    void setMuted(bool mute);
    void setVolume(double volume);
    void slotStop();

private slots:
    void loopedPlay();
    void slotSetAboutToQuit();

private:
    AudioPlayer();
    void roundFinished();
    void watchRound();

    NativeAudioPlayer* player = nullptr;
    bool stopRequested = false;
    bool quitting = false;
    bool looping = false;
    // Counts plays, so that the end of an earlier sound cannot restart a
    // later one.
    quint64 playCount = 0;
    QTimer* roundWatch = nullptr;
    qint64 watchedPosition = -1;
    int stillChecks = 0;
};

} // namespace QMMultiMedia
