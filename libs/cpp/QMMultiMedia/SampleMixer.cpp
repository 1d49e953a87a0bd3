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

QVector<quint64> SampleMixer::start(const QVector<Start>& starts, bool mayCutIn)
{
    QVector<quint64> leftOut;
    QMutexLocker lock(&m_mutex);
    // Only a silence may be dropped, and only for sounds that begin now: a
    // sound placed at a frame ahead keeps the frames' times.
    const bool now = std::all_of(starts.begin(), starts.end(), [this](const Start& s) { return s.atFrame < m_frames; });
    m_cutIn = mayCutIn && now && (m_cutIn || m_voices.isEmpty());
    for (const Start& s : starts) {
        if (!s.sample)
            continue;
        // Checked under the lock the renderer takes, so no block can slip
        // in between and make the sound late after all.
        if (s.onlyOnItsFrame && s.atFrame >= 0 && s.atFrame < m_frames) {
            leftOut.append(s.id);
            continue;
        }
        const qint64 offset = std::clamp<qint64>(s.offsetFrames, 0, s.sample->frames());
        // Voices never begin inside a block already rendered: "now" is the
        // next block for every voice of the list alike.
        const qint64 at = std::max(s.atFrame, m_frames);
        const quint64 step = (quint64(s.sample->rate()) << 32) / quint64(SoundSample::kRate);
        m_voices.append(Voice{s.id, s.sample, s.gain, s.paused, offset, 0, step, at, false});
    }
    return leftOut;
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

bool SampleMixer::stopUnlessBegun(quint64 id)
{
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < m_voices.size(); ++i) {
        if (m_voices[i].id == id) {
            if (m_voices[i].started)
                return false;
            m_voices.removeAt(i);
            return true;
        }
    }
    return true;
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
    if (Voice* v = find(id)) {
        v->position = std::clamp<qint64>(frame, 0, v->sample->frames());
        v->fraction = 0;
    }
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

bool SampleMixer::cutInWaiting() const
{
    QMutexLocker lock(&m_mutex);
    return m_cutIn;
}

void SampleMixer::renderBlock(qint16* out) { render(out, kBlockFrames); }

namespace {

// Mixes count frames of a sample kept at the mixer's rate.
void mixNative(const SoundSample& s, qint64 position, int count, float g, float* dst)
{
    const qint16* src = s.data() + position * s.channels();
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
}

} // namespace

qint64 SampleMixer::render(qint16* out, int frames)
{
    if (frames <= 0)
        return 0;
    qint64 droppable = 0;
    bool notify = false;
    std::function<void()> notifier;
    {
        QMutexLocker lock(&m_mutex);
        const int n = frames;
        m_mix.fill(0.0f, n * kChannels);
        float* mix = m_mix.data();
        const qint64 blockStart = m_frames;
        const qint64 now = clockNs();
        bool sounded = false;
        bool began = false;
        for (int i = 0; i < m_voices.size();) {
            Voice& v = m_voices[i];
            if (v.atFrame >= blockStart + n || v.paused) {
                ++i;
                continue;
            }
            sounded = true;
            const int from = int(std::max<qint64>(0, v.atFrame - blockStart));
            if (!v.started) {
                v.started = true;
                began = true;
                m_started.append(Event{v.id, blockStart + from, now});
                notify = true;
            }
            const SoundSample& s = *v.sample;
            float* dst = mix + from * kChannels;
            const float g = v.gain;
            int count = 0;
            // A sample still being decoded plays what is there; its decoder
            // runs far ahead of the mixer.
            // Complete is read first: frames published before it are then
            // all seen.
            const bool complete = s.complete();
            const qint64 available = s.frames();
            if (v.step == (quint64(1) << 32)) {
                count = int(std::clamp<qint64>(available - v.position, 0, n - from));
                mixNative(s, v.position, count, g, dst);
                v.position += count;
            } else {
                // Linear interpolation between the sample's own frames: the
                // few sounds not made at the mixer's rate stay compact.
                const int ch = s.channels();
                const qint16* src = s.data();
                const qint64 last = available - 1;
                for (; count < n - from && v.position < available; ++count) {
                    const float t = float(v.fraction) * (1.0f / 4294967296.0f);
                    const qint16* a = src + v.position * ch;
                    const qint16* b = v.position < last ? a + ch : a;
                    const float l = (a[0] + (b[0] - a[0]) * t) * g;
                    const float r = ch == 2 ? (a[1] + (b[1] - a[1]) * t) * g : l;
                    dst[2 * count] += l;
                    dst[2 * count + 1] += r;
                    const quint64 next = quint64(v.fraction) + v.step;
                    v.position += qint64(next >> 32);
                    v.fraction = quint32(next & 0xffffffffu);
                }
            }
            v.atFrame = blockStart; // once begun, a voice runs from block to block
            if (complete && v.position >= available) {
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
        if (m_cutIn && began)
            droppable = m_silentRun;
        m_cutIn = m_cutIn && !sounded;
        m_silentRun = sounded ? 0 : m_silentRun + n;
        if (notify)
            notifier = m_notifier;
    }
    if (notifier)
        notifier();
    return droppable;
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
