#pragma once

// What a desktop does to a program's sound device, done to a sound server of
// the caller's own, and the recordings that show how a steady beat came
// through it: a PulseAudio server (scripts/sound-server.sh) or PipeWire with
// its PulseAudio service (bench/pipewire-server.sh), two null sinks, and
// each sink's monitor recorded with the monotonic time each piece arrived.
// Shared by the device-change test and the sound benchmarks.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace devicechange {

inline qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs a program to its end while the caller's event loop goes on (a
// metronome on that thread keeps its beats); its output, and whether it
// succeeded.
inline QByteArray runWhileLooping(const QString& program, const QStringList& args, bool* ok = nullptr,
                                  int timeoutMs = 20000)
{
    QProcess process;
    process.start(program, args);
    QElapsedTimer waited;
    waited.start();
    while (process.state() != QProcess::NotRunning && waited.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        process.waitForFinished(2);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
    }
    if (ok)
        *ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

inline QString pactl(const QStringList& args, bool* ok = nullptr)
{
    return QString::fromLocal8Bit(runWhileLooping(QStringLiteral("pactl"), args, ok)).trimmed();
}

// Waits the given time with the event loop running.
inline void pass(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Makes the sink the default and waits until the server says so.
inline bool makeDefault(const QString& sink)
{
    QElapsedTimer asked;
    for (int attempt = 0; attempt < 5; ++attempt) {
        bool ok = false;
        pactl({QStringLiteral("set-default-sink"), sink}, &ok);
        asked.start();
        while (ok && asked.elapsed() < 1000) {
            if (pactl({QStringLiteral("get-default-sink")}) == sink)
                return true;
            pass(20);
        }
    }
    return false;
}

enum class Server { PulseAudio, PipeWire };

inline QString serverName(Server server)
{
    return server == Server::PulseAudio ? QStringLiteral("PulseAudio") : QStringLiteral("PipeWire");
}

// The sinks the beat plays to: the default one and another one.
inline QString homeSink() { return QStringLiteral("strumvale_null"); }
inline QString otherSink() { return QStringLiteral("strumvale_other"); }

// A server of the caller's own in dir, its address exported to this process
// (PULSE_SERVER, PULSE_CLIENTCONFIG), its sinks at the given rate (0:
// PulseAudio's at the program's 44.1 kHz, PipeWire's at its own 48 kHz, as
// a desktop runs it).
class ServerProcess
{
public:
    ServerProcess(Server server, QString sourceDir, QString dir, int rate = 0)
        : m_server(server)
        , m_rate(rate)
        , m_script(sourceDir
                   + (server == Server::PulseAudio ? QStringLiteral("/scripts/sound-server.sh")
                                                   : QStringLiteral("/bench/pipewire-server.sh")))
        , m_dir(std::move(dir))
    {
    }
    ~ServerProcess() { stop(); }

    // Whether the programs this server needs are installed.
    bool installed() const
    {
        const QStringList needed = m_server == Server::PulseAudio
            ? QStringList{QStringLiteral("pulseaudio"), QStringLiteral("pactl")}
            : QStringList{QStringLiteral("pipewire"), QStringLiteral("wireplumber"), QStringLiteral("pipewire-pulse"),
                          QStringLiteral("dbus-launch"), QStringLiteral("pactl")};
        for (const QString& program : needed)
            if (QStandardPaths::findExecutable(program).isEmpty())
                return false;
        return true;
    }

    // Empty on success, else why not.
    QString start()
    {
        QStringList args{m_script, QStringLiteral("start"), m_dir};
        if (m_rate > 0)
            args << QString::number(m_rate);
        else if (m_server == Server::PipeWire)
            args << QStringLiteral("default");
        // The caller's event loop goes on meanwhile (a metronome keeps
        // time on the silent clock while its server is away).
        bool started = false;
        const QString exports = QString::fromLocal8Bit(runWhileLooping(QStringLiteral("bash"), args, &started, 60000))
                                    .trimmed();
        if (!started)
            return QStringLiteral("%1 did not start (its script failed)").arg(serverName(m_server));
        // "export A=x B=y"
        for (const QString& pair : exports.section(' ', 1).split(' ', Qt::SkipEmptyParts))
            qputenv(qPrintable(pair.section('=', 0, 0)), pair.section('=', 1).toLocal8Bit());
        m_running = true;
        bool ok = false;
        pactl(sinkModule(otherSink()), &ok);
        if (!ok)
            return QStringLiteral("the second sink could not be loaded");
        // PipeWire's session manager may take the new sink for the default
        // a moment later: the home sink is made the default until it stays.
        return makeDefault(homeSink()) ? QString() : QStringLiteral("the home sink does not stay the default");
    }

    // The arguments that load a null sink of the server's rate.
    QStringList sinkModule(const QString& name) const
    {
        QStringList args{QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                         QStringLiteral("sink_name=") + name};
        if (m_rate > 0 || m_server == Server::PulseAudio)
            args << QStringLiteral("rate=%1").arg(m_rate > 0 ? m_rate : 44100);
        return args;
    }

    // Stops the server, as a user's session ending does; start() again
    // brings it back at the same address.
    void stop()
    {
        if (!m_running)
            return;
        runWhileLooping(QStringLiteral("bash"), {m_script, QStringLiteral("stop"), m_dir}, nullptr, 30000);
        m_running = false;
    }

    Server server() const { return m_server; }

private:
    Server m_server;
    int m_rate;
    QString m_script;
    QString m_dir;
    bool m_running = false;
};

// The changes a desktop makes, each a step of pactl calls; what a step
// does is done when its call returns.
enum class Change {
    SwitchAway,  // the default sink becomes the other sink
    SwitchBack,  // and the home sink again
    Unload,      // the home sink's module unloaded (headphones unplugged)
    Reload,      // loaded again and made the default (plugged in)
    Suspend,     // the home sink suspended (a card put to sleep)
    Resume,
};

inline bool change(const ServerProcess& server, Change what)
{
    bool ok = false;
    switch (what) {
    case Change::SwitchAway:
        ok = makeDefault(otherSink());
        break;
    case Change::SwitchBack:
        ok = makeDefault(homeSink());
        break;
    case Change::Unload: {
        QString module;
        for (const QString& line : pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")})
                                       .split('\n'))
            if (line.contains(QStringLiteral("sink_name=") + homeSink()))
                module = line.section('\t', 0, 0);
        if (module.isEmpty())
            return false;
        pactl({QStringLiteral("unload-module"), module}, &ok);
        break;
    }
    case Change::Reload: {
        pactl(server.sinkModule(homeSink()), &ok);
        if (ok)
            ok = makeDefault(homeSink());
        break;
    }
    case Change::Suspend:
        pactl({QStringLiteral("suspend-sink"), homeSink(), QStringLiteral("1")}, &ok);
        break;
    case Change::Resume:
        pactl({QStringLiteral("suspend-sink"), homeSink(), QStringLiteral("0")}, &ok);
        break;
    }
    return ok;
}

// A sink's monitor, recorded on a thread of its own from start() until the
// recorder goes or the sink does, at 44.1 kHz (the server converts), with
// the monotonic time each piece arrived. Starting does not wait: a caller
// whose thread keeps a beat must not be held.
class MonitorRecorder
{
public:
    static constexpr int kRate = 44100;
    static constexpr int kChunk = 441;
    // Pieces whose arrivals date a frame: half a second's.
    static constexpr size_t kWindow = 50;

    explicit MonitorRecorder(QString sink)
        : m_sink(std::move(sink))
    {
    }
    ~MonitorRecorder() { stop(); }

    void start()
    {
        m_run = true;
        m_thread = std::thread([this] { record(); });
    }
    void stop()
    {
        m_run = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_loop)
                pa_mainloop_wakeup(m_loop);
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    QString sink() const { return m_sink; }
    bool failed() const { return m_failed; }

    // How long the sink rendered nothing between the two times, though it
    // should have (a server held up: its frames are missing from the
    // recording): what a check of the recording must forgive the server.
    double lostNs(double fromNs, double toNs)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        double lost = 0;
        double previous = -1;
        for (size_t piece = 0; piece < m_arrivals.size(); ++piece) {
            const double at = originAt(piece) + double(piece) * kChunk * 1e9 / kRate;
            if (previous >= 0 && at >= fromNs && at <= toNs + kChunk * 1e9 / kRate)
                lost += std::max(0.0, at - previous - kChunk * 1e9 / kRate - 5e6);
            previous = at;
        }
        return lost;
    }

    // Frames so far (the left channel).
    size_t frames()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_left.size();
    }
    std::vector<qint16> samples()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_left;
    }
    // The monotonic time at which the frame was rendered by the sink. A
    // piece arrives after its last frame was rendered, so each arrival
    // bounds when the recording began; the earliest bound among the pieces
    // of the next half second is close to exact. Not one bound for the
    // whole recording: a sink that nothing plays to (or a suspended one)
    // hands its monitor nothing, and the frames after such a pause began
    // later than the frames before them tell.
    double timeOfFrame(qint64 frame)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_arrivals.empty())
            return double(steadyNs());
        const size_t piece = std::min(size_t(std::max<qint64>(frame, 0) / kChunk), m_arrivals.size() - 1);
        return originAt(piece) + double(frame) * 1e9 / kRate;
    }

private:
    // Under m_lock.
    double originAt(size_t piece) const
    {
        double origin = 0;
        for (size_t j = piece; j < std::min(m_arrivals.size(), piece + kWindow); ++j) {
            const double bound = double(m_arrivals[j]) - double(j + 1) * kChunk * 1e9 / kRate;
            origin = j == piece ? bound : std::min(origin, bound);
        }
        return origin;
    }

    void record()
    {
        // Run before ordinary work where allowed, so arrivals date the
        // frames closely on a busy machine; quietly as it is otherwise.
        sched_param param{};
        param.sched_priority = 1;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
        pa_mainloop* loop = pa_mainloop_new();
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_loop = loop;
        }
        pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "device-change recorder");
        pa_stream* stream = nullptr;
        bool connected = pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
        std::vector<qint16> pending;
        while (connected && m_run.load()) {
            // Woken by the server, or by stop().
            if (pa_mainloop_iterate(loop, 1, nullptr) < 0)
                break;
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (state == PA_CONTEXT_READY && !stream) {
                pa_sample_spec spec;
                spec.format = PA_SAMPLE_S16LE;
                spec.rate = kRate;
                spec.channels = 2;
                pa_buffer_attr attr;
                attr.maxlength = uint32_t(-1);
                attr.fragsize = kChunk * 4;
                attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
                stream = pa_stream_new(context, "monitor", &spec, nullptr);
                const QByteArray monitor = (m_sink + QStringLiteral(".monitor")).toUtf8();
                // Kept on its sink: PipeWire otherwise moves a monitor's
                // recording to the new default sink with everything else.
                if (!stream
                    || pa_stream_connect_record(stream, monitor.constData(), &attr,
                                                pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE))
                        < 0)
                    break;
            }
            if (stream) {
                const pa_stream_state_t streamState = pa_stream_get_state(stream);
                if (!PA_STREAM_IS_GOOD(streamState))
                    break; // the sink went
                const void* data = nullptr;
                size_t bytes = 0;
                while (pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
                    const auto* samples = static_cast<const qint16*>(data);
                    if (data)
                        pending.insert(pending.end(), samples, samples + bytes / 2);
                    else
                        pending.insert(pending.end(), bytes / 2, 0); // a hole the server reports
                    pa_stream_drop(stream);
                    const qint64 now = steadyNs();
                    std::lock_guard<std::mutex> lock(m_lock);
                    while (pending.size() >= size_t(kChunk * 2)) {
                        for (int f = 0; f < kChunk; ++f)
                            m_left.push_back(pending[size_t(2 * f)]);
                        pending.erase(pending.begin(), pending.begin() + kChunk * 2);
                        m_arrivals.push_back(now);
                    }
                }
            }
        }
        // Ended by itself: refused, or its sink or server went.
        if (!stream || m_run.load())
            m_failed = true;
        if (stream) {
            pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        pa_context_disconnect(context);
        pa_context_unref(context);
        std::lock_guard<std::mutex> lock(m_lock);
        m_loop = nullptr;
        pa_mainloop_free(loop);
    }

    QString m_sink;
    std::thread m_thread;
    std::atomic<bool> m_run{false};
    std::atomic<bool> m_failed{false};
    std::mutex m_lock;
    std::vector<qint16> m_left;
    std::vector<qint64> m_arrivals; // per piece
    pa_mainloop* m_loop = nullptr;
};

// Where each beat begins in a recording: the beats are pulses of one level
// that rise from silence, so a beat begins where the recording first passes
// half that level after at least `quiet` frames below a tenth of it. The
// last frames before the rise may ring (a server that resamples, PipeWire
// at 48 kHz, rings ahead of a step for a few frames): they are not counted
// as sound.
inline std::vector<qint64> onsets(const std::vector<qint16>& samples, int level, int quiet = 2000)
{
    constexpr qint64 kRise = 32;
    std::vector<qint64> found;
    qint64 lastSound = -qint64(quiet) - 1; // the last frame above a tenth, kRise frames back or more
    for (qint64 i = 0; i < qint64(samples.size()); ++i) {
        if (i >= kRise && std::abs(int(samples[size_t(i - kRise)])) * 10 >= level)
            lastSound = i - kRise;
        if (std::abs(int(samples[size_t(i)])) * 2 >= level && i - kRise - lastSound > quiet
            && (found.empty() || i - found.back() > quiet))
            found.push_back(i);
    }
    return found;
}

} // namespace devicechange
