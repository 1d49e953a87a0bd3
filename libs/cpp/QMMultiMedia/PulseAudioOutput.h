#pragma once

#include "SampleBackend.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QVector>

struct pa_buffer_attr;
struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace QMMultiMedia {

// Plays the mixer through the desktop's sound server with libpulse's
// asynchronous API: PulseAudio itself, or PipeWire through its PulseAudio
// service. One playback stream with a small target latency; the server asks
// for frames on libpulse's own thread as it plays them, and they are
// rendered there and then, so a press reaches the server's buffer at once
// and the server's clock paces the stream. The stream goes to the server's
// default sink (PULSE_SINK names another).
class PulseAudioOutput : public SampleBackend
{
public:
    // Sound written ahead of the server's playing position: what a new
    // sound waits behind, and what keeps the stream whole when the machine
    // is busy.
    static constexpr int kLatencyMs = 20;
    // Where the buffer stops growing on a machine too busy for it.
    static constexpr int kMaxLatencyMs = 160;
    // After this long without running dry, a grown buffer shrinks a step.
    static constexpr int kCalmMs = 10000;
    // A length that ran dry is shrunk to again only after this long
    // without running dry.
    static constexpr int kForgetDryMs = 120000;
    // A server that has not answered by then counts as absent.
    static constexpr int kConnectTimeoutMs = 3000;

    explicit PulseAudioOutput(int latencyMs = kLatencyMs);
    ~PulseAudioOutput() override;

    QString name() const override;
    bool start(const Render& render, QString* why) override;
    void stop() override;
    void setResting(bool resting) override;
    void soundWaiting() override;
    QString failure() const override;

private:
    static void contextChanged(pa_context* context, void* self);
    static void streamChanged(pa_stream* stream, void* self);
    static void streamWants(pa_stream* stream, size_t bytes, void* self);
    static void streamRanDry(pa_stream* stream, void* self);
    static pa_buffer_attr bufferFor(int latencyMs);
    void setLatency(pa_stream* stream, int latencyMs);
    // Renders and writes up to bytes (less what it wrote); 0 on failure.
    size_t write(pa_stream* stream, size_t& bytes);
    size_t queuedAtMost(pa_stream* stream) const;

    bool waitFor(bool (*ready)(PulseAudioOutput*), QString* why);
    void fail(const QString& why);
    QString lastError() const;

    int m_baseLatencyMs;
    int m_latencyMs;
    // The length the stream last ran dry at.
    int m_ranDryAtMs = 0;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    Render m_render;
    QVector<qint16> m_buffer;
    bool m_resting = false;
    bool m_preferred = false;
    bool m_connected = false;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceDry;
    bool m_timedOut = false;
    mutable QMutex m_failureLock;
    QString m_failure;
};

} // namespace QMMultiMedia
