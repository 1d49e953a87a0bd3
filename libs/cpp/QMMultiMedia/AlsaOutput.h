#pragma once

#include "SampleBackend.h"

#include <QMutex>
#include <QVector>

#include <atomic>
#include <thread>

struct _snd_pcm;

namespace QMMultiMedia {

// Plays the mixer straight to an ALSA device with libasound, for machines
// where no sound server runs. A thread of its own writes a period whenever
// the device has room for one, so the card's clock paces the mixer. A sound
// waiting to cut in takes back what the device allows (snd_pcm_rewind) and
// the mixer renders it again with the sound in it.
class AlsaOutput : public SampleBackend
{
public:
    // The whole device buffer; a period is a quarter of it.
    static constexpr int kLatencyMs = 20;
    // The name of the thread that renders and writes.
    static constexpr const char* kThreadName = "sound-alsa";

    explicit AlsaOutput(const QString& device = QStringLiteral("default"), int latencyMs = kLatencyMs);
    ~AlsaOutput() override;

    QString name() const override;
    bool start(Source* source, QString* why) override;
    void stop() override;
    void setActive(bool active) override;
    void setResting(bool resting) override;
    void soundWaiting() override { m_cutIn = true; }
    bool rewrites() const override { return true; }
    State state() const override { return m_state.load(); }
    QString failure() const override;

private:
    void run();
    void cutIn();
    void fail(const QString& why);

    QString m_device;
    int m_latencyMs;
    _snd_pcm* m_pcm = nullptr;
    Source* m_source = nullptr;
    int m_periodFrames = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_resting{false};
    std::atomic<bool> m_cutIn{false};
    std::atomic<State> m_state{State::Opening};
    mutable QMutex m_failureLock;
    QString m_failure;
};

} // namespace QMMultiMedia
