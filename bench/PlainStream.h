#pragma once

// The sound benchmarks' floor: one plain PulseAudio stream that stays
// connected, with the buffer the program's own stream asks for, written on a
// thread of its own as an ordinary program writes (each piece appended to
// what is queued, blocking until the server has room). Between sounds it
// writes silence, or a steady square wave whose gaps the recording shows; a
// sound asked for goes into the next piece written, so what it takes to be
// heard is what an open stream of that length costs, nothing of the
// program's making.

#include <QMMultiMedia/PulseAudioOutput.h>

#include <QByteArray>
#include <QString>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {

class PlainStream
{
public:
    static constexpr int kRate = 44100;
    // Frames per write: what the server asks for at a time (a quarter of
    // the buffer), as a stream fed from a callback writes.
    static constexpr int kPiece = kRate * QMMultiMedia::PulseAudioOutput::kLatencyMs / 4000;

    ~PlainStream() { close(); }

    // Connects to `sink` (empty: the server's default) and starts writing
    // silence.
    bool open(const QString& sink, QString* error)
    {
        pa_sample_spec spec;
        spec.format = PA_SAMPLE_S16LE;
        spec.rate = kRate;
        spec.channels = 2;
        // The program's own buffer: its target length, asked for in quarters,
        // played from the first frame on (no prebuffering).
        const pa_usec_t latencyUs = pa_usec_t(QMMultiMedia::PulseAudioOutput::kLatencyMs) * 1000;
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(pa_usec_to_bytes(latencyUs, &spec));
        attr.prebuf = 0;
        attr.minreq = uint32_t(pa_usec_to_bytes(latencyUs / 4, &spec));
        attr.fragsize = uint32_t(-1);
        int err = 0;
        const QByteArray device = sink.toUtf8();
        m_pa = pa_simple_new(nullptr, "bench plain stream", PA_STREAM_PLAYBACK,
                             device.isEmpty() ? nullptr : device.constData(), "floor", &spec, nullptr, &attr, &err);
        if (!m_pa) {
            *error = QString::fromUtf8(pa_strerror(err));
            return false;
        }
        m_run = true;
        m_thread = std::thread([this] { writeLoop(); });
        return true;
    }

    void close()
    {
        if (!m_run.exchange(false))
            return;
        if (m_thread.joinable())
            m_thread.join();
        pa_simple_free(m_pa);
        m_pa = nullptr;
    }

    // A square wave of `frequency` Hz at `level` between sounds (0: silence).
    void setTone(int level, int frequency)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_toneLevel = level;
        m_tonePeriod = frequency > 0 ? kRate / frequency : 0;
    }

    // Plays `mono` (both channels) from the next piece on, in place of the
    // tone while it lasts; a sound still playing is cut off.
    void play(std::vector<qint16> mono)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sound = std::move(mono);
        m_soundAt = 0;
    }

    // Write errors: a stream the server dropped stops counting as a floor.
    int failures() const { return m_failures.load(); }

private:
    void writeLoop()
    {
        std::vector<qint16> piece(size_t(kPiece) * 2);
        while (m_run.load()) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                for (int f = 0; f < kPiece; ++f) {
                    qint16 v = 0;
                    if (m_soundAt < m_sound.size()) {
                        v = m_sound[m_soundAt++];
                    } else if (m_toneLevel > 0 && m_tonePeriod > 0) {
                        v = qint16(m_toneFrame % quint64(m_tonePeriod) < quint64(m_tonePeriod / 2) ? m_toneLevel : -m_toneLevel);
                    }
                    ++m_toneFrame;
                    piece[size_t(2 * f)] = piece[size_t(2 * f + 1)] = v;
                }
            }
            int err = 0;
            if (pa_simple_write(m_pa, piece.data(), piece.size() * sizeof(qint16), &err) < 0) {
                ++m_failures;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }

    pa_simple* m_pa = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_run{false};
    std::atomic<int> m_failures{0};
    std::mutex m_lock;
    std::vector<qint16> m_sound;
    size_t m_soundAt = 0;
    int m_toneLevel = 0;
    int m_tonePeriod = 0;
    quint64 m_toneFrame = 0;
};

} // namespace bench
