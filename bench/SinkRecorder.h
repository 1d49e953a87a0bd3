#pragma once

// What reaches the sound server, as a benchmark hears it: a null sink of its
// own on the server the program plays to (PULSE_SERVER, or the session's),
// made the program's sink through PULSE_SINK, and its monitor recorded on a
// thread with the monotonic time each piece arrived. A frame of the recording
// is dated by the piece it arrived in: the moment the sink rendered it, which
// is when a listener would hear it begin. Not by one origin for the whole
// recording: a stream that overwrites what it queued makes the sink rewind,
// and the monitor then delivers the rewound stretch twice, so the frames'
// count runs ahead of the clock.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <QFile>

#include <pulse/error.h>
#include <pulse/simple.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace bench {

// A sound file's first channel as 16-bit samples (empty when it cannot be
// read): what a recording is compared with.
inline std::vector<qint16> readFirstChannel(const QString& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    std::vector<qint16> out;
    if (!file)
        return out;
    std::vector<qint16> chunk(size_t(4096 * info.channels));
    sf_count_t n;
    while ((n = sf_readf_short(file, chunk.data(), 4096)) > 0)
        for (sf_count_t f = 0; f < n; ++f)
            out.push_back(chunk[size_t(f * info.channels)]);
    sf_close(file);
    return out;
}

inline qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline QString pactl(const QStringList& args, bool* ok = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), args);
    const bool done = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

class SinkRecorder
{
public:
    static constexpr int kRate = 44100;
    // Frames per read. Small pieces date the frames finely but make the sink
    // run with a latency far below the program's (and the server busy):
    // a few milliseconds, as a desktop's sink runs.
    static constexpr int kChunk = 441;

    // Makes the sink; the program must not have opened its output yet. A
    // null sink just made runs up to two seconds ahead of the clock until
    // a stream asks for less: start() waits that out.
    bool createSink(const QString& name)
    {
        bool ok = false;
        if (pactl({QStringLiteral("info")}, &ok).isEmpty() || !ok)
            return false;
        // STRUMVALE_BENCH_SINK_RATE=default leaves the sink at the server's
        // own rate (PipeWire's 48 kHz graph, as a desktop runs it); the
        // recording is then resampled to the program's rate by the server.
        QStringList args = {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                            QStringLiteral("sink_name=") + name};
        if (qgetenv("STRUMVALE_BENCH_SINK_RATE") != "default")
            args << QStringLiteral("rate=44100");
        m_module = pactl(args, &ok);
        if (!ok)
            return false;
        m_sink = name;
        qputenv("PULSE_SINK", name.toUtf8());
        return true;
    }

    ~SinkRecorder() { removeSink(); }

    // Stops recording and takes the sink off the server; a benchmark that
    // ends by _Exit calls it first, or the sink outlives it.
    void removeSink()
    {
        stop();
        if (!m_module.isEmpty())
            pactl({QStringLiteral("unload-module"), m_module});
        m_module.clear();
    }

    QString sink() const { return m_sink; }
    // Records a sink made by someone else (which it leaves on the server).
    void useSink(const QString& name) { m_sink = name; }

    bool start(QString* error)
    {
        pa_sample_spec spec;
        spec.format = PA_SAMPLE_S16LE;
        spec.rate = kRate;
        spec.channels = 2;
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.fragsize = kChunk * 4;
        attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
        int err = 0;
        const QByteArray monitor = (m_sink + QStringLiteral(".monitor")).toUtf8();
        m_pa = pa_simple_new(nullptr, "bench recorder", PA_STREAM_RECORD, monitor.constData(), "monitor", &spec,
                             nullptr, &attr, &err);
        if (!m_pa) {
            *error = QString::fromUtf8(pa_strerror(err));
            return false;
        }
        m_run = true;
        m_thread = std::thread([this] {
            // Run before ordinary work where allowed: a recorder held up on a
            // busy machine dates its pieces late and, on PipeWire, loses
            // whole quanta the listener heard.
            sched_param param{};
            param.sched_priority = 1;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
            std::vector<qint16> chunk(kChunk * 2);
            while (m_run.load()) {
                int e = 0;
                if (pa_simple_read(m_pa, chunk.data(), chunk.size() * 2, &e) < 0)
                    break;
                const qint64 now = steadyNs();
                std::lock_guard<std::mutex> lock(m_lock);
                for (int f = 0; f < kChunk; ++f)
                    m_left.push_back(chunk[size_t(2 * f)]);
                m_arrivals.push_back(now);
                // The chunk's last frame was rendered at or before now.
                const double start = double(now) - double(m_left.size()) * 1e9 / kRate;
                m_origin = m_first ? start : std::min(m_origin, start);
                m_first = false;
            }
        });
        const qint64 until = steadyNs() + 2500000000LL;
        while (steadyNs() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return true;
    }

    void stop()
    {
        if (!m_run.exchange(false))
            return;
        if (m_thread.joinable())
            m_thread.join();
        pa_simple_free(m_pa);
        m_pa = nullptr;
    }

    // The left channel so far and the monotonic time of its frame 0.
    std::vector<qint16> take(double* originNs)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        *originNs = m_origin;
        return m_left;
    }
    size_t frames()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_left.size();
    }
    // When the sink rendered the frame: its piece's arrival less the frames
    // after it in the piece, but not before the piece ahead had arrived
    // (the sink renders a piece at once when it catches up).
    double timeOfFrame(qint64 frame)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const size_t piece = size_t(frame / kChunk);
        if (frame < 0 || piece >= m_arrivals.size())
            return m_origin + double(frame) * 1e9 / kRate;
        const double after = double(kChunk - 1 - frame % kChunk) * 1e9 / kRate;
        double t = double(m_arrivals[piece]) - after;
        if (piece > 0)
            t = std::max(t, double(m_arrivals[piece - 1]));
        return t;
    }
    // The recording against the clock: for each stretch of `seconds`, the
    // least time between a piece's arrival and its frames' place in the
    // recording, less the first stretch's. A recorder held up delivers late
    // and catches up, which the least lag leaves out; a step that stays is
    // frames lost on the way to the recorder (up) or delivered twice (down),
    // which moves every later frame of the recording against the sink.
    std::vector<double> lagSteps(int seconds)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<double> out;
        const size_t per = size_t(seconds) * kRate / kChunk;
        for (size_t from = 0; per > 0 && from + per <= m_arrivals.size(); from += per) {
            double least = 1e300;
            for (size_t i = from; i < from + per; ++i)
                least = std::min(least, lagOf(i));
            out.push_back(least);
        }
        for (size_t i = out.size(); i-- > 0;)
            out[i] = (out[i] - out[0]) / 1e6;
        return out;
    }
    // When the sink rendered the frame, on the monotonic clock, counted
    // through what the recorder lost: the frame's place in the recording
    // plus the least lag of the pieces in the second after it. A piece
    // delivered late does not move that least; a quantum the recorder lost
    // (PipeWire's monitor skips one where the machine held it up, while
    // the sink itself plays on) raises every later piece's lag, as it
    // should, and only the frames in the second before the loss are dated
    // by what came after it.
    double renderTime(qint64 frame)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const size_t first = size_t(std::max<qint64>(0, frame / kChunk));
        const size_t end = std::min(m_arrivals.size(), first + size_t(kRate / kChunk));
        double least = 1e300;
        for (size_t i = first; i < end; ++i)
            least = std::min(least, lagOf(i));
        if (first >= end)
            return m_origin + double(frame) * 1e9 / kRate;
        return least + double(frame) * 1e9 / kRate;
    }
    qint16 at(size_t frame)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return frame < m_left.size() ? m_left[frame] : 0;
    }
    // The first frame from `from` on that is not silent, or -1.
    qint64 firstSound(size_t from)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (size_t i = from; i < m_left.size(); ++i)
            if (m_left[i] != 0)
                return qint64(i);
        return -1;
    }
    // Frames since the last sound: the sink has been quiet that long.
    size_t quietFrames()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        size_t n = 0;
        for (size_t i = m_left.size(); i > 0 && m_left[i - 1] == 0; --i)
            ++n;
        return n;
    }

private:
    // How long after its last frame's place in the recording a piece
    // arrived (ns, from the recording's start); m_lock held.
    double lagOf(size_t piece) const
    {
        return double(m_arrivals[piece]) - double((piece + 1) * kChunk) * 1e9 / kRate;
    }

    QString m_sink;
    QString m_module;
    pa_simple* m_pa = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_run{false};
    std::mutex m_lock;
    std::vector<qint16> m_left;
    std::vector<qint64> m_arrivals; // per piece of kChunk frames
    double m_origin = 0;
    bool m_first = true;
};

} // namespace bench
