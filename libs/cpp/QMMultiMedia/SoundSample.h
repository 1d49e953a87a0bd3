#pragma once

#include <QVector>

namespace QMMultiMedia {

// A decoded sound kept in memory: 16-bit PCM at the mixer's rate, one or two
// interleaved channels. Shared read-only between the cache and the voices
// that play it, so a sound may be dropped from the cache while it rings on.
class SoundSample
{
public:
    static constexpr int kRate = 44100;

    SoundSample(QVector<qint16> pcm, int channels);

    int channels() const { return m_channels; }
    qint64 frames() const { return m_frames; }
    const qint16* data() const { return m_pcm.constData(); }
    qint64 bytes() const { return qint64(m_pcm.size()) * qint64(sizeof(qint16)); }
    // Rounded up, so that a sound with any frames lasts at least 1 ms.
    qint64 durationMs() const { return (m_frames * 1000 + kRate - 1) / kRate; }

private:
    QVector<qint16> m_pcm;
    int m_channels;
    qint64 m_frames;
};

} // namespace QMMultiMedia
