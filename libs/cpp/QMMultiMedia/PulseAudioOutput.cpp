#include "PulseAudioOutput.h"

#include "RealtimeLinux.h"
#include "SampleMixer.h"
#include "SoundTrace.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <sys/eventfd.h>
#include <sys/inotify.h>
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

// The local socket libpulse connects to first, as it finds it: the first
// local one PULSE_SERVER names, else the user's runtime folder's; empty
// where the server is reached otherwise (over the network).
QByteArray serverSocket()
{
    const QByteArray servers = qgetenv("PULSE_SERVER");
    if (!servers.isEmpty()) {
        for (QByteArray server : servers.simplified().split(' ')) {
            // "{machine-id}unix:/path": the machine's id says where it
            // applies; the socket is this machine's all the same.
            if (server.startsWith('{') && server.contains('}'))
                server = server.mid(server.indexOf('}') + 1);
            if (server.startsWith("unix:"))
                return server.mid(5);
            if (server.startsWith('/'))
                return server;
        }
        return QByteArray();
    }
    if (const QByteArray runtime = qgetenv("PULSE_RUNTIME_PATH"); !runtime.isEmpty())
        return runtime + "/native";
    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        return runtime + "/pulse/native";
    return QByteArray();
}

} // namespace

PulseAudioOutput::PulseAudioOutput(int latencyMs)
    : m_baseLatencyMs(latencyMs > 0 ? latencyMs : kLatencyMs)
    , m_latencyMs(m_baseLatencyMs)
{
    m_sinceDry.start();
    m_bell = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_skipBuffer.resize(1024 * SampleMixer::kChannels);
}

PulseAudioOutput::~PulseAudioOutput()
{
    stop();
    if (m_bell >= 0)
        ::close(m_bell);
    if (m_inotify >= 0)
        ::close(m_inotify);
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
    // Named, so that a look at the process (top -H, a benchmark) finds
    // the thread that renders.
    if (m_loop)
        pa_threaded_mainloop_set_name(m_loop, kThreadName);
    if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
        if (why)
            *why = tr("libpulse could not start");
        if (m_loop)
            pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
        return false;
    }
    pa_threaded_mainloop_lock(m_loop);
    // The loop's thread renders every frame: raised before it connects,
    // so the question to the desktop holds up nothing that plays.
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    pa_mainloop_api_once(
        api, [](pa_mainloop_api*, void*) { RealtimeLinux::raiseThisThread(QStringLiteral("PulseAudio")); }, nullptr);
    if (m_bell >= 0) {
        m_bellEvent = api->io_new(
            api, m_bell, PA_IO_EVENT_INPUT,
            [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
                static_cast<PulseAudioOutput*>(self)->bellRang();
            },
            this);
    }
    timeval first;
    pa_timeval_add(pa_gettimeofday(&first), pa_usec_t(kLateWatchMs) * 1000);
    m_lateWatch = api->time_new(
        api, &first,
        [](pa_mainloop_api* a, pa_time_event* e, const timeval*, void* self) {
            timeval next;
            pa_timeval_add(pa_gettimeofday(&next), pa_usec_t(kLateWatchMs) * 1000);
            a->time_restart(e, &next);
            static_cast<PulseAudioOutput*>(self)->askLateness();
        },
        this);
    m_socket = serverSocket();
    if (m_inotify >= 0 && !m_socket.isEmpty()) {
        m_inotifyEvent = api->io_new(
            api, m_inotify, PA_IO_EVENT_INPUT,
            [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void* self) {
                static_cast<PulseAudioOutput*>(self)->socketChanged();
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
        // A sink that comes (loaded again, plugged in) while the stream
        // waits for one is played to at once.
        pa_context_set_subscribe_callback(
            context,
            [](pa_context*, pa_subscription_event_type_t type, uint32_t, void* self) {
                if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK
                    && (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_NEW)
                    static_cast<PulseAudioOutput*>(self)->reconnectNow();
            },
            output);
        if (pa_operation* op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr))
            pa_operation_unref(op);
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
    // Another sink (the default changed, a sink removed or added), or the
    // sink resumed: where it plays is asked afresh.
    pa_stream_set_moved_callback(
        m_stream,
        [](pa_stream* stream, void* self) {
            auto* output = static_cast<PulseAudioOutput*>(self);
            if (stream != output->m_stream)
                return;
            // The stream's frames go on: heard later on the new sink than
            // they would have been on the old one, they are taken out to
            // keep time as a stream played late is (keepTime()).
            qCInfo(lcSoundDevice, "Sound: the stream moved to %s", pa_stream_get_device_name(stream));
            output->m_sinceActive.start();
            output->timingAnew();
        },
        this);
    pa_stream_set_suspended_callback(
        m_stream,
        [](pa_stream* stream, void* self) {
            auto* output = static_cast<PulseAudioOutput*>(self);
            if (stream != output->m_stream)
                return;
            // A sink at rest reads nothing: not a stream played late.
            output->m_lateness.reset();
            if (!pa_stream_is_suspended(stream)) {
                output->m_sinceActive.start();
                output->timingAnew();
            }
        },
        this);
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
        output->stopWatching();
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
        pa_stream_set_moved_callback(m_stream, nullptr, nullptr);
        pa_stream_set_suspended_callback(m_stream, nullptr, nullptr);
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
    // while the server is away. It is the fallback: a server that comes
    // back makes its socket again, a sink that comes is announced, and
    // either is taken at once.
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
            output->reconnect();
        },
        this);
    watchForServer();
}

void PulseAudioOutput::reconnect()
{
    // The server still connected (only the stream went, with its sink):
    // a stream again; otherwise the whole connection.
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY) {
        dropStream();
        openStream();
        return;
    }
    dropConnection();
    connectToServer();
}

void PulseAudioOutput::reconnectNow()
{
    if (!m_retry)
        return; // not waiting: connected, or connecting already
    pa_threaded_mainloop_get_api(m_loop)->time_free(m_retry);
    m_retry = nullptr;
    // A server seen coming may not take clients for a moment yet: tried
    // again soon, not at the slot the back-off had grown to.
    m_retryMs = kFirstRetryMs;
    reconnect();
}

void PulseAudioOutput::watchForServer()
{
    // The socket, or the nearest folder above it that exists: a server
    // that starts again makes the socket (and perhaps its folders) anew.
    if (!m_inotifyEvent)
        return;
    stopWatching();
    QByteArray folder = m_socket.left(m_socket.lastIndexOf('/'));
    while (!folder.isEmpty() && !QFileInfo(QString::fromLocal8Bit(folder)).isDir())
        folder = folder.left(folder.lastIndexOf('/'));
    if (folder.isEmpty())
        folder = "/";
    m_watch = inotify_add_watch(m_inotify, folder.constData(),
                                IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
    m_watchedFolder = folder;
}

void PulseAudioOutput::stopWatching()
{
    if (m_watch >= 0)
        inotify_rm_watch(m_inotify, m_watch);
    m_watch = -1;
}

void PulseAudioOutput::socketChanged()
{
    // Whatever changed is looked at afresh: the events only say when.
    alignas(inotify_event) char events[4096];
    while (::read(m_inotify, events, sizeof events) > 0) {
    }
    if (!m_retry)
        return;
    const bool socketThere = QFileInfo::exists(QString::fromLocal8Bit(m_socket));
    const QByteArray watched = m_watchedFolder;
    watchForServer();
    // A folder on the way made: watched deeper now, and the socket may
    // have come meanwhile.
    if (socketThere || (m_watchedFolder != watched && QFileInfo::exists(QString::fromLocal8Bit(m_socket))))
        reconnectNow();
}

void PulseAudioOutput::dropStream()
{
    if (m_stream) {
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(m_stream, nullptr, nullptr);
        pa_stream_set_moved_callback(m_stream, nullptr, nullptr);
        pa_stream_set_suspended_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    m_timingAsked = false;
    m_timingStale = false;
    m_lateAsked = false;
    m_lateness.reset();
}

void PulseAudioOutput::dropConnection()
{
    dropStream();
    if (m_context) {
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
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
    if (m_lateWatch) {
        pa_threaded_mainloop_get_api(m_loop)->time_free(m_lateWatch);
        m_lateWatch = nullptr;
    }
    stopWatching();
    if (m_inotifyEvent) {
        pa_threaded_mainloop_get_api(m_loop)->io_free(m_inotifyEvent);
        m_inotifyEvent = nullptr;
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
                // A stream that begins again keeps no time with before.
                m_lateness.reset();
                timingAnew();
            } else {
                setState(State::Ready);
            }
            // Sound first, then play: a stream let go with nothing in it
            // runs dry at once, and its first frames (a press's) are lost.
            if (active && !m_resting)
                catchUp();
            if (pa_operation* op = pa_stream_cork(m_stream, active && !m_resting ? 0 : 1, nullptr, nullptr))
                pa_operation_unref(op);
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
            if (!resting)
                catchUp();
            if (pa_operation* op = pa_stream_cork(m_stream, resting ? 1 : 0, nullptr, nullptr))
                pa_operation_unref(op);
            m_lateness.reset();
            if (!resting)
                timingAnew();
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
    output->keepAhead(pa_stream_get_timing_info(stream));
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
    if (m_timingStale || pa_stream_get_time(m_stream, &usec) < 0)
        return;
    m_source->playingAt(m_origin + qint64(usec) * SoundSample::kRate / 1000000, steadyNs(), m_timingFresh);
    m_timingFresh = false;
}

void PulseAudioOutput::timingAnew()
{
    // What libpulse last heard of the stream's timing belongs to before
    // (the old sink and its latency, a stream at rest): nothing is told
    // from it, lest a beat look played already, until the server has said
    // where the stream stands now; that report starts the timing afresh.
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    m_timingStale = true;
    if (pa_operation* op = pa_stream_update_timing_info(
            m_stream,
            [](pa_stream* stream, int, void* self) {
                auto* output = static_cast<PulseAudioOutput*>(self);
                if (stream != output->m_stream)
                    return;
                output->m_timingStale = false;
                output->m_timingFresh = true;
                if (output->m_active && !output->m_resting)
                    output->notePlaying();
            },
            this))
        pa_operation_unref(op);
    else
        m_timingStale = false;
}

void PulseAudioOutput::askLateness()
{
    if (m_lateAsked || !m_active || m_resting || m_timingStale || !m_stream
        || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    if (pa_operation* op = pa_stream_update_timing_info(
            m_stream,
            [](pa_stream* stream, int success, void* self) {
                auto* output = static_cast<PulseAudioOutput*>(self);
                output->m_lateAsked = false;
                if (stream == output->m_stream && success && output->m_active && !output->m_resting)
                    output->keepTime(pa_stream_get_timing_info(stream));
            },
            this)) {
        m_lateAsked = true;
        pa_operation_unref(op);
    }
}

void PulseAudioOutput::keepTime(const pa_timing_info* timing)
{
    // PipeWire plays a stream it finds short (a machine busy for a moment)
    // a quantum late rather than cutting it, as PulseAudio does, and seldom
    // says so: every later frame, a metronome's grid with them, would be
    // heard that much later, for good. Where the server says the stream is
    // heard tells it (StreamLateness).
    keepAhead(timing);
    if (m_timingStale || !timing || !timing->synchronized_clocks || timing->read_index_corrupt)
        return;
    if (!timing->playing) {
        m_lateness.dropWindow();
        return;
    }
    const double rate = SoundSample::kRate;
    const double atS = double(steadyNs() - qint64(pa_timeval_age(&timing->timestamp)) * 1000) / 1e9;
    const double heard = double(timing->read_index / kFrameBytes) - double(timing->sink_usec) * rate / 1e6;
    const qint64 late = m_lateness.answer(heard - rate * atS, m_source->cutInWaiting());
    if (late == StreamLateness::kHeldUp) {
        // Held up far longer than a quantum: what was held is played late
        // (a press among it), not lost; the timing starts anew.
        m_timingFresh = true;
    } else if (late > 0) {
        skip(late);
    }
}

void PulseAudioOutput::keepAhead(const pa_timing_info* timing)
{
    // A server that plays on through a stall with nothing to play (the
    // stream never waits to fill up again) reads past what was written,
    // and what is written then lands where it has read already: PulseAudio
    // asks for the missing part and the stream catches up at once, but
    // PipeWire was seen to leave it behind for half a minute, every frame
    // written dropped, in silence. The stream writes on from where the
    // server reads, a piece and a margin ahead; the mixer's frames up to
    // there are left out as the server left them out, so every later
    // sound keeps its frame (a later one pushed back would be taken for
    // a stream played late, and that much of it left out again).
    if (!timing || timing->read_index_corrupt || m_timingStale)
        return;
    // Carried on to now only from a recent answer: an old one may tell of
    // a server that has stopped reading since.
    qint64 read = timing->read_index / kFrameBytes;
    const qint64 ageUs = qint64(pa_timeval_age(&timing->timestamp));
    if (timing->playing && ageUs < 2 * kLateWatchMs * 1000)
        read += ageUs * SoundSample::kRate / 1000000;
    const qint64 ahead = read + qint64(m_latencyMs) * SoundSample::kRate / 4000
                         + qint64(kCutInMarginMs) * SoundSample::kRate / 1000;
    const qint64 written = m_source->writeFrame() - m_origin;
    if (read <= written)
        return;
    const qint64 behind = ahead - written;
    SoundTrace::note(SoundTrace::Behind, behind);
    qCInfo(lcSoundDevice, "Sound: the server read %.1f ms past what was written; writing on from where it reads",
           double(read - written) * 1000.0 / SoundSample::kRate);
    leaveOut(behind);
}

void PulseAudioOutput::skip(qint64 frames)
{
    // What the server holds already is heard late once; the frames after
    // it come that much sooner, back on their time. The mixer renders the
    // frames left out (sounds move on through them) into nothing.
    SoundTrace::note(SoundTrace::Skipped, frames);
    qCInfo(lcSoundDevice, "Sound: the server played the stream %.1f ms late; as much left out to keep time",
           double(frames) * 1000.0 / SoundSample::kRate);
    leaveOut(frames);
    m_origin += frames;
    m_timingFresh = true;
}

void PulseAudioOutput::leaveOut(qint64 frames)
{
    const int chunk = m_skipBuffer.size() / SampleMixer::kChannels;
    while (frames > 0) {
        const int n = int(std::min<qint64>(frames, chunk));
        m_source->render(m_skipBuffer.data(), n);
        frames -= n;
    }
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
    // again and again until it runs. A stream just started or woken is
    // given its sound before it is let go, so what a server reports then
    // (PipeWire reports its start), or as it moves the stream to another
    // sink or resumes its sink, is no stall of the machine's: neither grown
    // for nor counted as one.
    auto* output = static_cast<PulseAudioOutput*>(self);
    SoundTrace::note(SoundTrace::RanDry, pa_stream_get_underflow_index(stream), output->m_latencyMs);
    if (stream != output->m_stream || output->m_resting || !output->m_active)
        return;
    if (output->m_sinceActive.elapsed() < 200)
        return;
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
