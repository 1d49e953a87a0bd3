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
// the device has room for one, so the card's clock paces the mixer.
class AlsaOutput : public SampleBackend
{
public:
    // The whole device buffer; a period is a quarter of it.
    static constexpr int kLatencyMs = 20;

    explicit AlsaOutput(const QString& device = QStringLiteral("default"), int latencyMs = kLatencyMs);
    ~AlsaOutput() override;

    QString name() const override;
    bool start(const Render& render, QString* why) override;
    void stop() override;
    void setResting(bool resting) override;
    QString failure() const override;

private:
    void run();
    void fail(const QString& why);

    QString m_device;
    int m_latencyMs;
    _snd_pcm* m_pcm = nullptr;
    Render m_render;
    int m_periodFrames = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_resting{false};
    mutable QMutex m_failureLock;
    QString m_failure;
};

} // namespace QMMultiMedia
