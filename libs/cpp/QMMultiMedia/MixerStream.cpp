/*
 * Serves reads of whatever size from the mixer by rendering one block at a time and keeping the
 * unread rest for the next read. m_used starts at the block's size, which means nothing is left,
 * so the first read renders.
 */
#include "MixerStream.h"

#include "SampleMixer.h"

#include <algorithm>
#include <cstring>

namespace QMMultiMedia {

MixerStream::MixerStream(SampleMixer* mixer, QObject* parent)
    : QIODevice(parent)
    , m_mixer(mixer)
    , m_block(SampleMixer::kBlockFrames * SampleMixer::kChannels)
    , m_used(m_block.size())
{
}

qint64 MixerStream::bytesAvailable() const
{
    return qint64(m_block.size()) * 2 * 4 + QIODevice::bytesAvailable();
}

qint64 MixerStream::readData(char* data, qint64 maxSize)
{
    // Whole frames only.
    qint64 wanted = maxSize / (SampleMixer::kChannels * 2) * SampleMixer::kChannels;
    // Counted in samples, not bytes: with two channels a maxSize of 10 gives 4 samples, returned
    // as 8 bytes.
    qint64 done = 0;
    while (done < wanted) {
        if (m_used == m_block.size()) {
            m_mixer->renderBlock(m_block.data());
            m_used = 0;
        }
        const qint64 n = std::min<qint64>(wanted - done, m_block.size() - m_used);
        std::memcpy(data + done * 2, m_block.constData() + m_used, size_t(n) * 2);
        m_used += int(n);
        done += n;
    }
    return done * 2;
}

qint64 MixerStream::writeData(const char*, qint64) { return -1; }

} // namespace QMMultiMedia
