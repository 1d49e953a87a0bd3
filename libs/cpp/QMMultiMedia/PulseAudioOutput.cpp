#include "PulseAudioOutput.h"

#include "SampleMixer.h"
#include "SoundTrace.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <pulse/pulseaudio.h>

#include <chrono>

#include <sys/eventfd.h>
#include <unistd.h>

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

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString tr(const char* text) { return QCoreApplication::translate("QMMultiMedia::SampleOutput", text); }

} // namespace

PulseAudioOutput::PulseAudioOutput(int latencyMs)
    : m_baseLatencyMs(latencyMs > 0 ? latencyMs : kLatencyMs)
    , m_latencyMs(m_baseLatencyMs)
{
    m_sinceDry.start();
    m_bell = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

PulseAudioOutput::~PulseAudioOutput()
{
    stop();
    if (m_bell >= 0)
        ::close(m_bell);
}

QString PulseAudioOutput::name() const { return QStringLiteral("PulseAudio"); }

QString PulseAudioOutput::lastError() const
{
    return QString::fromUtf8(pa_strerror(m_context ? pa_context_errno(m_context) : PA_ERR_UNKNOWN));
}

void PulseAudioOutput::setFailure(const QString& why)
{
    QMutexLocker lock(&m_failureLock);
    m_failure = why;
}

QString PulseAudioOutput::failure() const
{
    QMutexLocker lock(&m_failureLock);
    return m_failure;
}

void PulseAudioOutput::setState(State state)
{
    if (m_state.exchange(state) != state)
        notifyState();
}

bool PulseAudioOutput::start(Source* source, QString* why)
{
    stop();
    m_source = source;
    m_latencyMs = m_baseLatencyMs;
    m_ranDryAtMs = 0;
    m_retryMs = kFirstRetryMs;
    m_everPlayed = false;
    setFailure(QString());
    m_state = State::Opening;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
        if (why)
            *why = tr("libpulse could not start");
        if (m_loop)
            pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
        return false;
    }
    pa_threaded_mainloop_lock(m_loop);
    if (m_bell >= 0) {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
        m_bellEvent = api->io_new(
            api, m_bell, PA_IO_EVENT_INPUT,
            [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
                static_cast<PulseAudioOutput*>(self)->bellRang();
            },
            this);
    }
    connectToServer();
    pa_threaded_mainloop_unlock(m_loop);
    return true;
}

void PulseAudioOutput::connectToServer()
{
    const QByteArray appName = QCoreApplication::applicationName().toUtf8();
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), appName.isEmpty() ? "Strumvale" : appName.constData());
    if (!m_context) {
        lose(tr("libpulse could not start"));
        return;
    }
    pa_context_set_state_callback(m_context, &PulseAudioOutput::contextChanged, this);
    // Never start a server of our own: where none runs, ALSA is next.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        lose(tr("no sound server (%1)").arg(lastError()));
}

void PulseAudioOutput::contextChanged(pa_context* context, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        output->openStream();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        output->lose(output->m_everPlayed ? tr("the sound server closed the connection (%1)").arg(output->lastError())
                                          : tr("no sound server (%1)").arg(output->lastError()));
        break;
    default:
        break;
    }
}

void PulseAudioOutput::openStream()
{
    const pa_sample_spec spec = streamSpec();
    m_stream = pa_stream_new(m_context, "Notes", &spec, nullptr);
    if (!m_stream) {
        lose(lastError());
        return;
    }
    pa_stream_set_state_callback(m_stream, &PulseAudioOutput::streamChanged, this);
    pa_stream_set_write_callback(m_stream, &PulseAudioOutput::streamWants, this);
    pa_stream_set_underflow_callback(m_stream, &PulseAudioOutput::streamRanDry, this);
    const pa_buffer_attr attr = bufferFor(m_latencyMs);
    // Corked until the output lets it play. No volume or mute of our own:
    // the server restores what the user set for the program, and a sink
    // muted in the desktop's mixer stays muted. The server's timing,
    // interpolated between its updates, tells which frame is heard when.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED
                                         | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(m_stream, nullptr, &attr, flags, nullptr, nullptr) < 0)
        lose(lastError());
}

void PulseAudioOutput::streamChanged(pa_stream* stream, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    if (stream != output->m_stream)
        return;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        output->m_retryMs = kFirstRetryMs;
        output->m_everPlayed = true;
        output->m_index = 0;
        output->setFailure(QString());
        if (output->m_active) {
            // Back after a loss the output has not yet noticed: the stream
            // carries on from the mixer's next frame.
            output->m_active = false;
            output->setActive(true);
        } else {
            output->setState(State::Ready);
        }
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        output->lose(tr("the sound server ended the stream (%1)").arg(output->lastError()));
        break;
    default:
        break;
    }
}

void PulseAudioOutput::lose(const QString& why)
{
    if (m_stream) {
        // Nothing more is asked of a stream that has gone.
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(m_stream, nullptr, nullptr);
    }
    setFailure(why);
    setState(State::Away);
    retryLater();
}

void PulseAudioOutput::retryLater()
{
    if (m_retry)
        return;
    // A timer of libpulse's own loop: the connection is torn down and made
    // again outside the callback that reported the loss, and nothing spins
    // while the server is away.
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    timeval when;
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(m_retryMs) * 1000);
    m_retryMs = std::min(m_retryMs * 2, kLastRetryMs);
    m_retry = api->time_new(
        api, &when,
        [](pa_mainloop_api* a, pa_time_event* e, const timeval*, void* self) {
            auto* output = static_cast<PulseAudioOutput*>(self);
            a->time_free(e);
            output->m_retry = nullptr;
            output->dropConnection();
            output->connectToServer();
        },
        this);
}

void PulseAudioOutput::dropConnection()
{
    if (m_stream) {
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(m_stream, nullptr, nullptr);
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
    m_timingAsked = false;
}

void PulseAudioOutput::stop()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (m_retry) {
        pa_threaded_mainloop_get_api(m_loop)->time_free(m_retry);
        m_retry = nullptr;
    }
    dropConnection();
    if (m_bellEvent) {
        pa_threaded_mainloop_get_api(m_loop)->io_free(m_bellEvent);
        m_bellEvent = nullptr;
    }
    m_active = false;
    m_resting = false;
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
    m_loop = nullptr;
}

void PulseAudioOutput::setActive(bool active)
{
    if (!m_loop)
        return;
    const bool locked = !pa_threaded_mainloop_in_thread(m_loop);
    if (locked)
        pa_threaded_mainloop_lock(m_loop);
    if (active != m_active) {
        m_active = active;
        if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
            if (active) {
                // The stream's index 0 stands for the frame the mixer has
                // reached less what the stream already holds.
                m_origin = m_source->writeFrame() - m_index;
                m_sinceActive.start();
                setState(State::Playing);
            } else {
                setState(State::Ready);
            }
            if (pa_operation* op = pa_stream_cork(m_stream, active && !m_resting ? 0 : 1, nullptr, nullptr))
                pa_operation_unref(op);
            if (active && !m_resting)
                catchUp();
        }
    }
    if (locked)
        pa_threaded_mainloop_unlock(m_loop);
}

void PulseAudioOutput::setResting(bool resting)
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (resting != m_resting) {
        m_resting = resting;
        SoundTrace::note(SoundTrace::Woken, resting ? 1 : 0);
        if (!resting)
            m_sinceActive.start();
        if (m_active && m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
            if (pa_operation* op = pa_stream_cork(m_stream, resting ? 1 : 0, nullptr, nullptr))
                pa_operation_unref(op);
            if (!resting)
                catchUp();
        }
    }
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseAudioOutput::streamWants(pa_stream* stream, size_t bytes, void* self)
{
    // libpulse's thread, with its lock held: rendered now, in the sizes
    // the server asks for.
    auto* output = static_cast<PulseAudioOutput*>(self);
    if (stream != output->m_stream || !output->m_active || output->m_resting)
        return;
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
            output->setLatency(smaller);
        }
    }
    output->fill(bytes);
    output->notePlaying();
}

bool PulseAudioOutput::fill(size_t bytes)
{
    // The first piece after a rewind goes to its place in the stream; the
    // rest follows it.
    bool placed = m_source->writeFrame() == m_origin + m_index;
    if (!placed)
        m_index = m_source->writeFrame() - m_origin;
    while (bytes >= size_t(kFrameBytes)) {
        void* data = nullptr;
        size_t size = std::min(bytes, size_t(SoundSample::kRate) * kFrameBytes / 5);
        if (pa_stream_begin_write(m_stream, &data, &size) < 0 || !data || size < size_t(kFrameBytes)) {
            size = std::min(bytes, size_t(SoundSample::kRate) * kFrameBytes / 10);
            m_buffer.resize(int(size / 2));
            data = m_buffer.data();
        }
        const int frames = int(std::min(size, bytes) / kFrameBytes);
        const qint64 renderStart = SoundTrace::enabled() ? SoundTrace::nowNs() : 0;
        m_source->render(static_cast<qint16*>(data), frames);
        if (SoundTrace::enabled())
            SoundTrace::note(SoundTrace::Rendered, frames, SoundTrace::nowNs() - renderStart);
        const int result = placed ? pa_stream_write(m_stream, data, size_t(frames) * kFrameBytes, nullptr, 0,
                                                    PA_SEEK_RELATIVE)
                                  : pa_stream_write(m_stream, data, size_t(frames) * kFrameBytes, nullptr,
                                                    m_index * kFrameBytes, PA_SEEK_ABSOLUTE);
        if (result < 0) {
            pa_stream_cancel_write(m_stream);
            lose(lastError());
            return false;
        }
        placed = true;
        m_index += frames;
        bytes -= size_t(frames) * kFrameBytes;
    }
    return true;
}

void PulseAudioOutput::catchUp()
{
    // What the server asked for while the stream did not play is owed
    // still: it asks again only once that has come.
    const size_t owed = pa_stream_writable_size(m_stream);
    if (owed != size_t(-1) && owed >= size_t(kFrameBytes))
        fill(owed);
}

void PulseAudioOutput::notePlaying()
{
    pa_usec_t usec = 0;
    if (pa_stream_get_time(m_stream, &usec) < 0)
        return;
    m_source->playingAt(m_origin + qint64(usec) * SoundSample::kRate / 1000000, steadyNs());
}

void PulseAudioOutput::soundWaiting()
{
    // Any thread, the GUI's above all: a write to the bell, which never
    // blocks, whatever the loop or the server is doing. Rings before the
    // loop runs (or after it stopped) wait in the counter, and are harmless.
    if (m_bell < 0)
        return;
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_bell, &one, sizeof one);
}

void PulseAudioOutput::bellRang()
{
    // libpulse's thread, with its lock held. However many rang, one
    // question serves every sound waiting.
    quint64 count = 0;
    [[maybe_unused]] const ssize_t read = ::read(m_bell, &count, sizeof count);
    askWhereServerReads();
}

void PulseAudioOutput::askWhereServerReads()
{
    // The answer comes on libpulse's thread, a round trip later.
    if (m_active && !m_resting && !m_timingAsked && m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
        if (pa_operation* op = pa_stream_update_timing_info(m_stream, &PulseAudioOutput::timingKnown, this)) {
            m_timingAsked = true;
            pa_operation_unref(op);
        }
    }
}

void PulseAudioOutput::timingKnown(pa_stream* stream, int success, void* self)
{
    auto* output = static_cast<PulseAudioOutput*>(self);
    output->m_timingAsked = false;
    if (stream != output->m_stream || !output->m_active || output->m_resting)
        return;
    Source* source = output->m_source;
    const qint64 written = output->m_origin + output->m_index;
    const pa_timing_info* timing = success ? pa_stream_get_timing_info(stream) : nullptr;
    if (!timing || timing->read_index_corrupt) {
        // Where the server reads is not known: the sounds follow what it
        // holds.
        source->rewindFor(written);
        return;
    }
    // The server has read on since it answered, while it plays.
    qint64 read = timing->read_index / kFrameBytes;
    if (timing->playing)
        read += qint64(pa_timeval_age(&timing->timestamp)) * SoundSample::kRate / 1000000;
    // The sink takes from the stream in pieces up to what it asks for at a
    // time (a quarter of the buffer), so its read position may have run a
    // piece ahead of what it told: what is written before it is dropped.
    const qint64 piece = qint64(output->m_latencyMs) * SoundSample::kRate / 4000;
    const qint64 earliest = output->m_origin + read + piece + qint64(kCutInMarginMs) * SoundSample::kRate / 1000;
    const qint64 from = source->rewindFor(earliest);
    if (from >= written)
        return;
    // What the server holds from there is written again, as far as it
    // reached, with the new sound in it.
    SoundTrace::note(SoundTrace::CutIn, written - from);
    output->fill(size_t(written - from) * kFrameBytes);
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
    // Asked for often, in small pieces: the stream's frames follow the
    // sink closely.
    attr.minreq = uint32_t(pa_usec_to_bytes(pa_usec_t(latencyMs) * 1000 / 4, &spec));
    attr.fragsize = uint32_t(-1);
    return attr;
}

void PulseAudioOutput::streamRanDry(pa_stream* stream, void* self)
{
    // The server played a gap: the machine is busier than the buffer
    // allows for. The buffer grows (a little more latency) rather than the
    // gaps going on, once per stall: a server held up reports running dry
    // again and again until it runs. A stream that has just been started
    // or woken may run dry by design: no reason to grow, but a gap heard
    // all the same (a chord pressed then loses its first milliseconds), so
    // it is counted.
    auto* output = static_cast<PulseAudioOutput*>(self);
    SoundTrace::note(SoundTrace::RanDry, pa_stream_get_underflow_index(stream), output->m_latencyMs);
    if (stream != output->m_stream || output->m_resting || !output->m_active)
        return;
    if (output->m_sinceActive.elapsed() < 200) {
        ++gapCounter();
        return;
    }
    const bool sameStall = output->m_sinceUnderflow.isValid() && output->m_sinceUnderflow.elapsed() < kStallGapMs;
    output->m_sinceUnderflow.start();
    output->m_sinceDry.start();
    if (sameStall)
        return;
    ++gapCounter();
    output->m_ranDryAtMs = output->m_latencyMs;
    if (output->m_latencyMs >= kMaxLatencyMs)
        return;
    output->setLatency(std::min(output->m_latencyMs * 3 / 2, int(kMaxLatencyMs)));
    qCWarning(lcSoundDevice, "Sound: the sound server ran out of sound; now %d ms ahead", output->m_latencyMs);
}

void PulseAudioOutput::setLatency(int latencyMs)
{
    m_latencyMs = latencyMs;
    SoundTrace::note(SoundTrace::Latency, latencyMs);
    const pa_buffer_attr attr = bufferFor(latencyMs);
    if (pa_operation* op = pa_stream_set_buffer_attr(m_stream, &attr, nullptr, nullptr))
        pa_operation_unref(op);
}

} // namespace QMMultiMedia
