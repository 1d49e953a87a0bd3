#pragma once

#include "SampleBackend.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

namespace QMMultiMedia {

class SampleMixer;

// Carries the mixer to a sound device: the desktop's sound server
// (PulseAudio, or PipeWire's PulseAudio service), then ALSA where no server
// runs, each asking for frames at its device's pace. A device that rests or
// wakes slowly is waited for: only the device itself saying it has gone
// counts. While the server is away the mixer runs on a silent clock at
// real-time pace, so sounds still end when they would have been heard to
// end and sounds placed ahead keep their frames; the server is connected to
// again in the background, and taken back the moment it returns. Only when
// it has not returned for a few seconds are the other ways tried; where
// none plays the user is told once why nothing is heard, and told again
// that sound is back when it returns. Lives on the sound engine's thread.
class SampleOutput : public QObject, private SampleBackend::Source
{
    Q_OBJECT
public:
    using BackendFactory = std::function<std::unique_ptr<SampleBackend>()>;

    // A sound server that went away (or is not there at the start) is
    // waited for this long before another way is tried and the user told.
    static constexpr int kWaitForServerMs = 3000;
    // A device rests after this long without sound, unless kept running.
    // Woken, a rested stream (a PipeWire node above all) takes up to half
    // a second to sound, so a player's next press after a pause of some
    // seconds finds it awake; an awake stream costs a few hundred tiny
    // renders of silence a second.
    static constexpr int kRestAfterMs = 60000;
    // A device's timing reported no longer ago than this is carried on by
    // the silent clock where the device leaves off; an older one belongs
    // to a pause, not to the grid now heard.
    static constexpr int kKeptTimingMs = 1000;

    // latencyMs: the sound written ahead of the device (0: each way's own).
    SampleOutput(SampleMixer* mixer, bool useDevice, QObject* parent = nullptr, int latencyMs = 0);
    ~SampleOutput() override;

    // The ways tried, in order, before the silent clock; by default the
    // sound server and ALSA. The first is waited for and taken back when it
    // returns if it reconnects by itself. Only before open().
    void setBackends(QVector<BackendFactory> backends);
    // How long a server that reconnects by itself is waited for; only
    // before open().
    void setWaitForServerMs(int milliseconds) { m_waitMs = milliseconds; }

    // All run on the output's thread. open() is idempotent.
    void open();
    // New sounds wait in the mixer: a silent clock or a device that went
    // idle resumes.
    void wake();
    // While kept running, the output renders silence between sounds
    // instead of going idle, so the stream's frames keep time with the
    // clock and a sound can be placed at a frame ahead.
    void setKeepRunning(bool keep);
    void close();
    // From any thread, without waiting: a sound waits to cut in. The sound
    // server, playing and awake, is told at once to ask where it reads,
    // without waiting for this output's thread (wake() follows for
    // everything else).
    void nudge();

    // The way in use ("PulseAudio", "ALSA"), empty on the silent clock.
    QString deviceName() const;

    // The mixer frame heard at the monotonic time clockNs, as the device
    // (or the silent clock) last measured it; clockNs 0 before any.
    // Read from any thread.
    struct Playing
    {
        qint64 frame = 0;
        qint64 clockNs = 0;
    };
    Playing playing() const;

signals:
    // The output runs on a device (true), or on the silent clock after
    // every device was tried (false).
    void opened(bool device);
    // No device plays: why, once, until sound returns.
    void unavailable(const QString& why);
    // A device plays again after unavailable().
    void available();

private:
    // SampleBackend::Source, for the device's thread.
    void render(qint16* out, int frames) override;
    qint64 writeFrame() const override;
    bool cutInWaiting() const override;
    qint64 rewindFor(qint64 earliest) override;
    void playingAt(qint64 frame, qint64 clockNs, bool fresh) override;
    // The mixer frame the timing reported last puts at clockNs, carried on
    // at the mixer's rate; -1 where none was reported lately.
    qint64 keptFrameAt(qint64 clockNs) const;

    SampleBackend* backend(int index);
    void update();
    void activate(SampleBackend* device);
    void leaveCurrent();
    bool tryFallbacks();
    void giveUp();
    void keepTime();
    void startSilence();
    void stopSilence();
    void tick();
    void watch();

    SampleMixer* m_mixer;
    bool m_useDevice;
    int m_latencyMs;
    bool m_open = false;
    bool m_keepRunning = false;
    bool m_told = false;
    bool m_gaveUp = false;
    int m_waitMs = kWaitForServerMs;
    QVector<BackendFactory> m_factories;
    std::vector<std::unique_ptr<SampleBackend>> m_ways;
    std::vector<bool> m_failed;
    // Each way's name and why it did not play, for the user.
    QStringList m_names;
    QStringList m_reasons;
    // The way that reconnects by itself (the sound server), if any.
    SampleBackend* m_primary = nullptr;
    SampleBackend* m_current = nullptr;
    // The server while it plays awake: nudge() asks it directly.
    std::atomic<SampleBackend*> m_nudgeable{nullptr};
    QElapsedTimer m_awaySince;
    QElapsedTimer m_sinceSound;
    bool m_resting = false;
    QTimer* m_watch = nullptr;
    QTimer* m_clock = nullptr;
    QElapsedTimer m_since;
    qint64 m_clockBase = 0;
    qint64 m_framesSince = 0;
    bool m_freshClock = false;
    // The device in use has just gone: the silent clock, if it starts now,
    // carries on its timing.
    bool m_deviceLeft = false;
    QVector<qint16> m_scratch;
    void publish(const Playing& playing);

    // Taken by the sound threads that report where the device plays; the
    // readers (the GUI thread, for the metronome's faces) never take it:
    // they read the last report published in one of two slots, which a
    // writer held up by the machine cannot leave them waiting on.
    QMutex m_playingLock;
    Playing m_playing;
    struct Slot
    {
        std::atomic<quint64> version{0}; // odd while being written
        std::atomic<qint64> frame{0};
        std::atomic<qint64> clockNs{0};
    };
    Slot m_slots[2];
    std::atomic<int> m_published{0};
};

} // namespace QMMultiMedia
