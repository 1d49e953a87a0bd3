#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace QMMultiMedia {

class SampleBackend;
class SampleMixer;

// Carries the mixer to a sound device: the desktop's sound server
// (PulseAudio, or PipeWire's PulseAudio service), then ALSA where no server
// runs, each asking for frames at its device's pace. A way that cannot be
// opened, that fails, or that takes no sound for a second while sounds
// play, is left for the next; after the last, a silent clock renders into
// nothing at real-time pace, so sounds still end when they would have been
// heard to end (as on a machine without sound, or in tests), and the user is
// told once why nothing is heard. Lives on the sound engine's thread.
class SampleOutput : public QObject
{
    Q_OBJECT
public:
    using BackendFactory = std::function<std::unique_ptr<SampleBackend>()>;

    // A device that takes nothing for this long while sounds play has
    // failed.
    static constexpr int kStallMs = 1000;
    // A device just opened may wait this long before it begins to take
    // sound: a sound server's idle sink can be that far ahead of the clock.
    static constexpr int kStartGraceMs = 3000;
    // A device rests after this long without sound, unless kept running.
    static constexpr int kRestAfterMs = 3000;

    // latencyMs: the sound written ahead of the device (0: each way's own).
    SampleOutput(SampleMixer* mixer, bool useDevice, QObject* parent = nullptr, int latencyMs = 0);
    ~SampleOutput() override;

    // The ways tried, in order, before the silent clock; by default the
    // sound server and ALSA. Only before open().
    void setBackends(QVector<BackendFactory> backends);

    // Both run on the output's thread. open() is idempotent.
    void open();
    // New sounds wait in the mixer: a silent clock or a device that went
    // idle resumes.
    void wake();
    // While kept running, the output renders silence between sounds
    // instead of going idle, so the stream's frames keep time with the
    // clock and a sound can be placed at a frame ahead.
    void setKeepRunning(bool keep);
    void close();

    // The way in use ("PulseAudio", "ALSA"), empty on the silent clock.
    QString deviceName() const;

signals:
    // The output is running; device says whether a sound device takes it.
    void opened(bool device);
    // No device plays: why, once, when the silent clock takes over.
    void unavailable(const QString& why);

private:
    bool startNext();
    void fallBack(const QString& why);
    void switchToSilence();
    void tick();
    void watch();

    SampleMixer* m_mixer;
    bool m_useDevice;
    bool m_open = false;
    bool m_keepRunning = false;
    bool m_told = false;
    QVector<BackendFactory> m_factories;
    int m_next = 0;
    std::unique_ptr<SampleBackend> m_backend;
    QStringList m_reasons;
    std::atomic<qint64> m_taken{0};
    qint64 m_lastTaken = 0;
    QElapsedTimer m_sinceTaken;
    QElapsedTimer m_sinceStart;
    qint64 m_takenAtStart = 0;
    QElapsedTimer m_sinceSound;
    bool m_resting = false;
    QTimer* m_watch = nullptr;
    QTimer* m_clock = nullptr;
    QElapsedTimer m_since;
    qint64 m_framesSince = 0;
    QVector<qint16> m_scratch;
};

} // namespace QMMultiMedia
