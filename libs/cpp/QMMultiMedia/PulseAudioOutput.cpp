#include "PulseAudioOutput.h"

#include "SampleMixer.h"
#include "SoundTrace.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <pulse/pulseaudio.h>

namespace QMMultiMedia {

namespace {

constexpr int kFrameBytes = SampleMixer::kChannels * 2;

pa_sample_spec streamSpec()
{
    pa_sample_spec spec;
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = SoundSample::kRate;
    spec.channels = SampleMixer::kChannels;
    return spec;
}

} // namespace

PulseAudioOutput::PulseAudioOutput(int latencyMs)
    : m_baseLatencyMs(latencyMs > 0 ? latencyMs : kLatencyMs)
    , m_latencyMs(m_baseLatencyMs)
{
    m_sinceDry.start();
}

PulseAudioOutput::~PulseAudioOutput() { stop(); }

QString PulseAudioOutput::name() const { return QStringLiteral("PulseAudio"); }

QString PulseAudioOutput::lastError() const
{
    return QString::fromUtf8(pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_UNKNOWN));
}

void PulseAudioOutput::fail(const QString& why)
{
    QMutexLocker lock(&m_failureLock);
    if (m_failure.isEmpty())
        m_failure = why;
}

QString PulseAudioOutput::failure() const
{
    QMutexLocker lock(&m_failureLock);
    return m_failure;
}

void PulseAudioOutput::contextChanged(pa_context* context, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY)
        output->m_connected = true;
    if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) {
        output->fail(output->m_connected
                         ? QCoreApplication::translate("QMMultiMedia::SampleOutput",
                                                       "the sound server closed the connection (%1)")
                               .arg(output->lastError())
                         : QCoreApplication::translate("QMMultiMedia::SampleOutput", "no sound server (%1)")
                               .arg(output->lastError()));
    }
    pa_threaded_mainloop_signal(output->m_loop, 0);
}

void PulseAudioOutput::streamChanged(pa_stream* stream, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
        output->fail(QCoreApplication::translate("QMMultiMedia::SampleOutput", "the sound server ended the stream (%1)")
                         .arg(output->lastError()));
    pa_threaded_mainloop_signal(output->m_loop, 0);
}

void PulseAudioOutput::streamWants(pa_stream* stream, size_t bytes, void* self)
{
    // libpulse's thread, with its lock held: rendered now, in the sizes
    // the server asks for.
    auto* output = static_cast<PulseAudioOutput*>(self);
    SoundTrace::note(SoundTrace::Request, qint64(bytes));
    if (!output->m_preferred) {
        output->m_preferred = true;
        preferRenderingThread();
    }
    // A busy spell is over: the buffer shrinks back step by step, but not
    // to a length that ran dry lately: on a machine that stays busy,
    // shrinking to it again would only play the same gap every few seconds.
    if (output->m_latencyMs > output->m_baseLatencyMs && output->m_sinceDry.elapsed() > kCalmMs) {
        const int smaller = std::max(output->m_latencyMs * 2 / 3, output->m_baseLatencyMs);
        if (smaller > output->m_ranDryAtMs || output->m_sinceDry.elapsed() > kForgetDryMs) {
            output->m_sinceDry.start();
            output->setLatency(stream, smaller);
        }
    }
    while (bytes >= size_t(kFrameBytes)) {
        if (!output->write(stream, bytes))
            return;
    }
}

size_t PulseAudioOutput::write(pa_stream* stream, size_t& bytes)
{
    void* data = nullptr;
    size_t size = bytes;
    if (pa_stream_begin_write(stream, &data, &size) < 0 || !data || size < size_t(kFrameBytes)) {
        size = std::min(bytes, size_t(SoundSample::kRate) * kFrameBytes / 10);
        m_buffer.resize(int(size / 2));
        data = m_buffer.data();
    }
    const int frames = int(size / kFrameBytes);
    const qint64 renderStart = SoundTrace::enabled() ? SoundTrace::nowNs() : 0;
    const qint64 droppable = m_render(static_cast<qint16*>(data), frames);
    if (SoundTrace::enabled())
        SoundTrace::note(SoundTrace::Rendered, frames, SoundTrace::nowNs() - renderStart);
    // A sound after a rest: when all the server holds of ours is silence,
    // it is overwritten from the server's playing position instead of being
    // played first, so the press is heard a buffer sooner. What the sink
    // itself has already taken still plays.
    const bool cutIn = droppable > 0 && size_t(droppable) * kFrameBytes >= queuedAtMost(stream);
    if (pa_stream_write(stream, data, size_t(frames) * kFrameBytes, nullptr, 0,
                        cutIn ? PA_SEEK_RELATIVE_ON_READ : PA_SEEK_RELATIVE)
        < 0) {
        fail(lastError());
        return 0;
    }
    const size_t written = size_t(frames) * kFrameBytes;
    if (cutIn)
        SoundTrace::note(SoundTrace::CutIn, droppable);
    bytes -= std::min(bytes, written);
    // What was cut into is gone: the server holds only this piece now, so
    // the target length is filled again at once rather than at its next
    // request, which a busy machine may deliver late.
    if (cutIn)
        bytes = std::max(bytes, queuedAtMost(stream) - std::min(queuedAtMost(stream), written));
    return written;
}

size_t PulseAudioOutput::queuedAtMost(pa_stream* stream) const
{
    // The server asks for no more than its target length; the one it
    // settled on, or the one asked for, whichever is larger.
    size_t most = bufferFor(m_latencyMs).tlength;
    if (const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream))
        most = std::max(most, size_t(attr->tlength));
    return most;
}

void PulseAudioOutput::soundWaiting()
{
    // The server asks every few milliseconds; a press need not wait for
    // that. A target length is rendered now; where the sound cuts in, that
    // is all the server then holds of ours.
    if (!m_loop || !m_stream)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (!m_resting && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
        size_t bytes = bufferFor(m_latencyMs).tlength;
        while (bytes >= size_t(kFrameBytes)) {
            if (!write(m_stream, bytes))
                break;
        }
    }
    pa_threaded_mainloop_unlock(m_loop);
}

pa_buffer_attr PulseAudioOutput::bufferFor(int latencyMs)
{
    const pa_sample_spec spec = streamSpec();
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(pa_usec_t(latencyMs) * 1000, &spec));
    // The stream never stops to fill up again: a late piece loses its
    // late part instead of pushing every later sound back, so the sounds
    // keep the sink's clock (the metronome's grid) through a dropout.
    attr.prebuf = 0;
    // Asked for often, in small pieces: a new sound never waits behind a
    // large one written just before it.
    attr.minreq = uint32_t(pa_usec_to_bytes(pa_usec_t(latencyMs) * 1000 / 4, &spec));
    attr.fragsize = uint32_t(-1);
    return attr;
}

void PulseAudioOutput::streamRanDry(pa_stream* stream, void* self)
{
    // The server played a gap: the machine is busier than the buffer
    // allows for. The buffer grows (a little more latency) rather than the
    // gaps going on. A stream that has just been started or woken runs dry
    // by design and says nothing here.
    auto* output = static_cast<PulseAudioOutput*>(self);
    SoundTrace::note(SoundTrace::RanDry, pa_stream_get_underflow_index(stream), output->m_latencyMs);
    if (output->m_resting || output->m_sinceStart.elapsed() < 200)
        return;
    ++gapCounter();
    output->m_sinceDry.start();
    output->m_ranDryAtMs = output->m_latencyMs;
    if (output->m_latencyMs >= kMaxLatencyMs)
        return;
    output->setLatency(stream, std::min(output->m_latencyMs * 3 / 2, int(kMaxLatencyMs)));
    qWarning("Sound: the sound server ran out of sound; now %d ms ahead", output->m_latencyMs);
}

void PulseAudioOutput::setLatency(pa_stream* stream, int latencyMs)
{
    m_latencyMs = latencyMs;
    SoundTrace::note(SoundTrace::Latency, latencyMs);
    const pa_buffer_attr attr = bufferFor(latencyMs);
    if (pa_operation* op = pa_stream_set_buffer_attr(stream, &attr, nullptr, nullptr))
        pa_operation_unref(op);
}

bool PulseAudioOutput::waitFor(bool (*ready)(PulseAudioOutput*), QString* why)
{
    // The deadline is an event of libpulse's own loop, so the wait needs no
    // second clock.
    m_timedOut = false;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    timeval deadline;
    pa_timeval_add(pa_gettimeofday(&deadline), pa_usec_t(kConnectTimeoutMs) * 1000);
    pa_time_event* timer = api->time_new(
        api, &deadline,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
            auto* output = static_cast<PulseAudioOutput*>(self);
            output->m_timedOut = true;
            pa_threaded_mainloop_signal(output->m_loop, 0);
        },
        this);
    bool ok = false;
    for (;;) {
        if (!failure().isEmpty())
            break;
        if (ready(this)) {
            ok = true;
            break;
        }
        if (m_timedOut) {
            fail(QCoreApplication::translate("QMMultiMedia::SampleOutput", "the sound server did not answer"));
            break;
        }
        pa_threaded_mainloop_wait(m_loop);
    }
    api->time_free(timer);
    if (!ok && why)
        *why = failure();
    return ok;
}

bool PulseAudioOutput::start(const Render& render, QString* why)
{
    stop();
    {
        QMutexLocker lock(&m_failureLock);
        m_failure.clear();
    }
    m_render = render;
    m_latencyMs = m_baseLatencyMs;
    m_ranDryAtMs = 0;
    m_connected = false;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
        if (why)
            *why = QCoreApplication::translate("QMMultiMedia::SampleOutput", "libpulse could not start");
        stop();
        return false;
    }
    pa_threaded_mainloop_lock(m_loop);
    const QByteArray appName = QCoreApplication::applicationName().toUtf8();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), appName.isEmpty() ? "Strumvale" : appName.constData());
    bool ok = m_context != nullptr;
    if (ok) {
        pa_context_set_state_callback(m_context, &PulseAudioOutput::contextChanged, this);
        // Never start a server of our own: where none runs, ALSA is next.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            fail(QCoreApplication::translate("QMMultiMedia::SampleOutput", "no sound server (%1)").arg(lastError()));
            ok = false;
        }
    }
    if (ok) {
        ok = waitFor([](PulseAudioOutput* o) { return pa_context_get_state(o->m_context) == PA_CONTEXT_READY; }, why);
        if (!ok && failure().isEmpty())
            fail(QCoreApplication::translate("QMMultiMedia::SampleOutput", "no sound server"));
    }
    if (ok) {
        const pa_sample_spec spec = streamSpec();
        m_stream = pa_stream_new(m_context, "Notes", &spec, nullptr);
        ok = m_stream != nullptr;
    }
    if (ok) {
        pa_stream_set_state_callback(m_stream, &PulseAudioOutput::streamChanged, this);
        pa_stream_set_write_callback(m_stream, &PulseAudioOutput::streamWants, this);
        pa_stream_set_underflow_callback(m_stream, &PulseAudioOutput::streamRanDry, this);
        const pa_buffer_attr attr = bufferFor(m_latencyMs);
        const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_UNMUTED);
        if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0) {
            fail(lastError());
            ok = false;
        }
    }
    if (ok)
        ok = waitFor([](PulseAudioOutput* o) { return pa_stream_get_state(o->m_stream) == PA_STREAM_READY; }, why);
    m_sinceStart.start();
    if (!ok && why && why->isEmpty())
        *why = failure().isEmpty() ? lastError() : failure();
    pa_threaded_mainloop_unlock(m_loop);
    if (!ok)
        stop();
    return ok;
}

void PulseAudioOutput::setResting(bool resting)
{
    if (!m_loop || !m_stream || resting == m_resting)
        return;
    pa_threaded_mainloop_lock(m_loop);
    m_resting = resting;
    SoundTrace::note(SoundTrace::Woken, resting ? 1 : 0);
    if (!resting) {
        m_sinceStart.start();
        // What waited in the server's buffer is silence: dropped, so that
        // the next sound is asked for at once.
        if (pa_operation* op = pa_stream_flush(m_stream, nullptr, nullptr))
            pa_operation_unref(op);
    }
    if (pa_operation* op = pa_stream_cork(m_stream, resting ? 1 : 0, nullptr, nullptr))
        pa_operation_unref(op);
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseAudioOutput::stop()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (m_stream) {
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
    m_resting = false;
}

} // namespace QMMultiMedia
