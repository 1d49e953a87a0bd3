#include "SampleMixer.h"

#include <QMutexLocker>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace QMMultiMedia {

namespace {

qint64 clockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SampleMixer::Voice* SampleMixer::find(quint64 id)
{
    for (Voice& v : m_voices) {
        if (v.id == id)
            return &v;
    }
    return nullptr;
}

const SampleMixer::Voice* SampleMixer::find(quint64 id) const
{
    return const_cast<SampleMixer*>(this)->find(id);
}

void SampleMixer::start(const QVector<Start>& starts)
{
    QMutexLocker lock(&m_mutex);
    for (const Start& s : starts) {
        if (!s.sample)
            continue;
        const qint64 offset = std::clamp<qint64>(s.offsetFrames, 0, s.sample->frames());
        // Voices never begin inside a block already rendered: "now" is the
        // next block for every voice of the list alike.
        const qint64 at = std::max(s.atFrame, m_frames);
        m_voices.append(Voice{s.id, s.sample, s.gain, s.paused, offset, at, false});
    }
}

void SampleMixer::stop(quint64 id)
{
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < m_voices.size(); ++i) {
        if (m_voices[i].id == id) {
            m_voices.removeAt(i);
            return;
        }
    }
}

void SampleMixer::setGain(quint64 id, float gain)
{
    QMutexLocker lock(&m_mutex);
    if (Voice* v = find(id))
        v->gain = gain;
}

void SampleMixer::setPaused(quint64 id, bool paused)
{
    QMutexLocker lock(&m_mutex);
    if (Voice* v = find(id))
        v->paused = paused;
}

void SampleMixer::seek(quint64 id, qint64 frame)
{
    QMutexLocker lock(&m_mutex);
    if (Voice* v = find(id))
        v->position = std::clamp<qint64>(frame, 0, v->sample->frames());
}

qint64 SampleMixer::position(quint64 id) const
{
    QMutexLocker lock(&m_mutex);
    const Voice* v = find(id);
    return v ? v->position : -1;
}

qint64 SampleMixer::framesRendered() const
{
    QMutexLocker lock(&m_mutex);
    return m_frames;
}

SampleMixer::Event SampleMixer::lastBlock() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastBlock;
}

int SampleMixer::voiceCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_voices.size();
}

void SampleMixer::renderBlock(qint16* out)
{
    bool notify = false;
    std::function<void()> notifier;
    {
        QMutexLocker lock(&m_mutex);
        constexpr int n = kBlockFrames;
        m_mix.fill(0.0f, n * kChannels);
        float* mix = m_mix.data();
        const qint64 blockStart = m_frames;
        const qint64 now = clockNs();
        for (int i = 0; i < m_voices.size();) {
            Voice& v = m_voices[i];
            if (v.atFrame >= blockStart + n || v.paused) {
                ++i;
                continue;
            }
            const int from = int(std::max<qint64>(0, v.atFrame - blockStart));
            if (!v.started) {
                v.started = true;
                m_started.append(Event{v.id, blockStart + from, now});
                notify = true;
            }
            const SoundSample& s = *v.sample;
            const int count = int(std::min<qint64>(n - from, s.frames() - v.position));
            const qint16* src = s.data() + v.position * s.channels();
            float* dst = mix + from * kChannels;
            const float g = v.gain;
            if (s.channels() == 1) {
                for (int f = 0; f < count; ++f) {
                    const float x = src[f] * g;
                    dst[2 * f] += x;
                    dst[2 * f + 1] += x;
                }
            } else {
                for (int f = 0; f < 2 * count; ++f)
                    dst[f] += src[f] * g;
            }
            v.position += count;
            v.atFrame = blockStart; // once begun, a voice runs from block to block
            if (v.position >= s.frames()) {
                m_ended.append(Event{v.id, blockStart + from + count, now});
                m_voices.removeAt(i);
                notify = true;
                continue;
            }
            ++i;
        }
        for (int k = 0; k < n * kChannels; ++k)
            out[k] = qint16(std::clamp(std::lround(mix[k]), -32768L, 32767L));
        m_lastBlock = Event{0, blockStart, now};
        m_frames += n;
        if (notify)
            notifier = m_notifier;
    }
    if (notifier)
        notifier();
}

QVector<SampleMixer::Event> SampleMixer::takeStarted()
{
    QMutexLocker lock(&m_mutex);
    QVector<Event> events;
    events.swap(m_started);
    return events;
}

QVector<SampleMixer::Event> SampleMixer::takeEnded()
{
    QMutexLocker lock(&m_mutex);
    QVector<Event> events;
    events.swap(m_ended);
    return events;
}

void SampleMixer::setNotifier(std::function<void()> notifier)
{
    QMutexLocker lock(&m_mutex);
    m_notifier = std::move(notifier);
}

} // namespace QMMultiMedia
