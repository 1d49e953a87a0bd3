#pragma once

#include <QObject>
#include <QString>

namespace QMMultiMedia {

class AudioPlayersPool;

// The process-wide sound output of the instrument pages: fire-and-forget
// playback of note samples, any number at once.
class AudioPoolPlayer : public QObject
{
    Q_OBJECT
public:
    static AudioPoolPlayer* instance();

    // Applies to sounds started afterwards.
    void setVolume(int volume);
    void play(const QString& path);

    AudioPlayersPool* pool() const;

signals:
    // Every play request, with the path exactly as given, before the sound
    // starts; lets a caller see what was asked of the pool.
    void playRequested(const QString& file);

private:
    AudioPoolPlayer();

    AudioPlayersPool* m_pool;
};

} // namespace QMMultiMedia
