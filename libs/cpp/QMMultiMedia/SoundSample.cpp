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

void SoundSample::finish() { m_complete.store(true, std::memory_order_release); }

} // namespace QMMultiMedia
