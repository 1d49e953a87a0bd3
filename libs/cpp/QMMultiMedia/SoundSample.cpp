#include "SoundSample.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace QMMultiMedia {

SoundSample::SoundSample(QVector<qint16> pcm, int channels, int rate)
    : m_pcm(std::move(pcm))
    , m_channels(channels == 2 ? 2 : 1)
    , m_rate(rate > 0 ? rate : kRate)
    , m_expected(m_pcm.size() / m_channels)
    , m_frames(m_expected)
    , m_complete(true)
{
    // A trailing half frame of a stereo stream is never played.
    m_pcm.resize(int(m_expected * m_channels));
    m_pcm.squeeze();
}

SoundSample::SoundSample(int channels, int rate, qint64 expectedFrames)
    : m_channels(channels == 2 ? 2 : 1)
    , m_rate(rate > 0 ? rate : kRate)
    , m_expected(std::max<qint64>(0, expectedFrames))
    , m_frames(0)
    , m_complete(false)
{
    // Sized once: the mixer reads frames already published while more are
    // written behind them, so the storage never moves.
    m_pcm.resize(int(m_expected * m_channels));
}

qint64 SoundSample::durationMs() const
{
    const qint64 frames = complete() ? this->frames() : m_expected;
    return (frames * 1000 + m_rate - 1) / m_rate;
}

qint64 SoundSample::append(const qint16* pcm, qint64 frames)
{
    const qint64 at = m_frames.load(std::memory_order_relaxed);
    const qint64 n = std::clamp<qint64>(frames, 0, m_expected - at);
    if (n > 0) {
        std::memcpy(m_pcm.data() + at * m_channels, pcm, size_t(n * m_channels) * sizeof(qint16));
        m_frames.store(at + n, std::memory_order_release);
    }
    return n;
}

void SoundSample::mixInto(float* stereo, qint64 frames, qint64 offset, quint64 step, float gain) const
{
    // A sample still being decoded plays what is there; its decoder runs far
    // ahead of the mixer.
    const qint64 available = this->frames();
    const int ch = m_channels;
    const qint16* src = data();
    if (step == (quint64(1) << 32)) {
        const qint64 first = offset >> 32;
        const qint64 n = std::clamp<qint64>(std::min(frames, available - first), 0, frames);
        const qint16* in = src + first * ch;
        if (ch == 1) {
            for (qint64 f = 0; f < n; ++f) {
                const float x = in[f] * gain;
                stereo[2 * f] += x;
                stereo[2 * f + 1] += x;
            }
        } else {
            for (qint64 f = 0; f < 2 * n; ++f)
                stereo[f] += in[f] * gain;
        }
        return;
    }
    // The few sounds not made at the mixer's rate stay compact.
    const qint64 last = available - 1;
    for (qint64 f = 0; f < frames; ++f, stereo += 2) {
        const qint64 pos = offset + f * qint64(step);
        const qint64 at = pos >> 32;
        if (at >= available)
            break;
        const float t = float(quint32(pos & 0xffffffff)) * (1.0f / 4294967296.0f);
        const qint16* a = src + at * ch;
        const qint16* b = at < last ? a + ch : a;
        const float l = (a[0] + (b[0] - a[0]) * t) * gain;
        const float r = ch == 2 ? (a[1] + (b[1] - a[1]) * t) * gain : l;
        stereo[0] += l;
        stereo[1] += r;
    }
}

void SoundSample::finish() { m_complete.store(true, std::memory_order_release); }

} // namespace QMMultiMedia
