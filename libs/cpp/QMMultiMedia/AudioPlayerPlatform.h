#pragma once

#include <QString>
#include <QtGlobal>

class QObject;

namespace QMMultiMedia {

// What a NativeAudioPlayer asks of the sound platform beneath it: one sound
// file played, paused, stopped and sought. The object behind it is a Qt child
// of its player and emits finished(), positionChanged(qint64) and failed()
// from signalSource(). A plain interface, so that the player never needs the
// code (and the libraries) that make the sound.
class AudioPlayerPlatform
{
public:
    virtual ~AudioPlayerPlatform() = default;

    virtual QObject* signalSource() = 0;

    // Plays the file from its start.
    virtual void playFile(const QString& path) = 0;
    // Starts or resumes the current media.
    virtual void resume() = 0;
    // Sets the media without starting it.
    virtual void setMediaFile(const QString& path) = 0;
    virtual void stopPlaying() = 0;
    virtual void pausePlaying() = 0;
    // 0 to 100.
    virtual void applyVolume(int volume) = 0;
    virtual void seekTo(qint64 milliseconds) = 0;
    virtual qint64 currentPosition() const = 0;
    // -1 until the length of the current media is known.
    virtual qint64 mediaDuration() const = 0;
    virtual bool playing() const = 0;
    virtual bool paused() const = 0;
};

} // namespace QMMultiMedia
