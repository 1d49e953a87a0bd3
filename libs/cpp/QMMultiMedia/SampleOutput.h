#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QVector>

class QAudioOutput;
class QTimer;

namespace QMMultiMedia {

class MixerStream;
class SampleMixer;

// Carries the mixer to the sound device: one output stream in pull mode,
// opened once and kept open. Without a usable device (no sound server, as on
// CI) it renders into nothing at real-time pace instead, so sounds still end
// when they would have been heard to end. Lives on the sound engine's thread.
class SampleOutput : public QObject
{
    Q_OBJECT
public:
    // About 10 ms of sound in the device's buffer: a new sound waits at most
    // that long behind the ones already handed over.
    static constexpr int kBufferMs = 10;

    SampleOutput(SampleMixer* mixer, bool useDevice, QObject* parent = nullptr);
    ~SampleOutput() override;

    // Both run on the output's thread. open() is idempotent.
    void open();
    // New sounds wait in the mixer: a silent output that went idle resumes.
    void wake();
    // While kept running, a silent output renders silence between sounds
    // instead of going idle, so the stream's frames keep time with the
    // clock and a sound can be placed at a frame ahead.
    void setKeepRunning(bool keep);
    void close();

signals:
    // The output is running; device says whether a sound device takes it.
    void opened(bool device);

private:
    bool openDevice();
    void switchToSilence();
    void tick();

    SampleMixer* m_mixer;
    bool m_useDevice;
    bool m_open = false;
    bool m_keepRunning = false;
    QAudioOutput* m_audio = nullptr;
    MixerStream* m_stream = nullptr;
    QTimer* m_clock = nullptr;
    QElapsedTimer m_since;
    qint64 m_framesSince = 0;
    QVector<qint16> m_scratch;
};

} // namespace QMMultiMedia
