#include "SoundSample.h"

#include <utility>

namespace QMMultiMedia {

SoundSample::SoundSample(QVector<qint16> pcm, int channels)
    : m_pcm(std::move(pcm))
    , m_channels(channels == 2 ? 2 : 1)
    , m_frames(m_pcm.size() / m_channels)
{
    // A trailing half frame of a stereo stream is never played.
    m_pcm.resize(int(m_frames * m_channels));
}

} // namespace QMMultiMedia
