#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace QMMultiMedia {

class AudioPlayerPlatform;
class SoundPlatform;

// Plays one sound file at a time. A short local file played by path goes
// through the process-wide sample engine; media set with setFile (and files
// too long to keep decoded) stream through Qt Multimedia's media player.
// Volumes are on the media player's 0 to 100 scale; a new player plays at 50.
class NativeAudioPlayer : public QObject
{
    Q_OBJECT
public:
    explicit NativeAudioPlayer(QObject* parent = nullptr);
    ~NativeAudioPlayer() override;

    // Plays the file from its start; file() is left as it was.
    void play(const QString& path);
    // Starts or resumes the current media.
    void play();
    // Sets the media without starting it.
    void setFile(const QString& path);
    QString file() const;

    void stop();
    void pause();

    // Truncated toward zero and capped at 100.
    void setVolume(double volume);
    double volume() const;
    void setMuted(bool mute);
    bool isMuted() const;

    void setPosition(qint64 milliseconds);
    qint64 position() const;
    // -1 until the backend reports the length of the current media.
    qint64 duration() const;

    bool isPlaying() const;
    bool isPaused() const;
    bool isStopped() const;

signals:
    // The current media reached its end.
    void finished();
    void positionChanged(qint64 position);
    // The current media could not be loaded or played (missing or broken
    // file); finished() will not come for it.
    void failed();

private:
    void applyVolume(int volume);
    void failWithoutPlatform();
    void attach(SoundPlatform* platform);
    // Keeps call for when the sound module has loaded; false when the
    // player is not waiting for it and the caller goes on itself.
    bool deferred(std::function<void()> call);

    // The sound platform's side of this player (NativeAudioPlayerInternal
    // where the platform is Qt Multimedia), a Qt child of this player; null
    // when the platform could not be loaded.
    AudioPlayerPlatform* internal;
    QString m_file;
    double savedVolume;
    int m_volume = 50;
    bool waitingForPlatform = false;
    std::vector<std::function<void()>> pendingCalls;
};

} // namespace QMMultiMedia
