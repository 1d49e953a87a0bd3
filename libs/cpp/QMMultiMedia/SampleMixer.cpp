#include "SampleMixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace QMMultiMedia {

namespace {

constexpr qint64 kUnity = 1 << 16; // the limiter's gains, Q16
constexpr int kHistoryMask = SampleMixer::kHistoryFrames - 1;
static_assert((SampleMixer::kHistoryFrames & kHistoryMask) == 0, "the history is a ring of a power of two");

// The limiter lets the gain back up with a time constant of 150 ms: fast
// enough that a chord's ring is not held down after its strike, slow enough
// that the gain does not follow the waves of a low string (heard as a
// buzz) or pump audibly between strums.
// Its step near unity is smaller than a float can tell from the gain
// itself, so the gain is kept in double: in float it stayed at about 0.9998
// for good after the first strum it turned down, and every later sound came
// out a little quieter than its samples.
const double kRelease = 1.0 - std::exp(-1.0 / (0.150 * SoundSample::kRate));
// Below this the gain counts as back at unity (a third of the least step at
// the ceiling), so that the release ends rather than creeping for seconds.
constexpr double kUnityDeficit = 1e-5;

qint64 clockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SampleMixer::SampleMixer()
    : m_mix((kMaxPieceFrames + kLookAheadFrames) * kChannels, 0.0f)
    , m_wanted(kMaxPieceFrames + kLookAheadFrames, qint32(kUnity))
    , m_heldRing(kHistoryFrames, qint32(kUnity))
    , m_gainRing(kHistoryFrames, 1.0)
{
    // Room for a few metronomes before a new one moves the list.
    m_tracks.reserve(8);
}

SampleMixer::~SampleMixer() = default;

SampleMixer::Voice* SampleMixer::find(quint64 id)
{
    for (Voice& v : m_voices) {
        if (v.id == id && !v.gone)
            return &v;
    }
    return nullptr;
}

const SampleMixer::Voice* SampleMixer::find(quint64 id) const
{
    return const_cast<SampleMixer*>(this)->find(id);
}

qint64 SampleMixer::offsetAt(const Voice& v, qint64 frame)
{
    const Segment* s = &v.segments.first();
    for (const Segment& candidate : v.segments) {
        if (candidate.from <= frame)
            s = &candidate;
    }
    if (!v.placed || s->paused || frame <= s->from)
        return s->offset;
    return s->offset + (frame - s->from) * qint64(v.step);
}

qint64 SampleMixer::endFrame(const Voice& v)
{
    if (!v.placed || !v.sample->complete())
        return -1;
    const Segment& s = v.segments.last();
    if (s.paused)
        return -1;
    const qint64 remaining = (v.sample->frames() << 32) - s.offset;
    if (remaining <= 0)
        return s.from;
    return s.from + (remaining + qint64(v.step) - 1) / qint64(v.step);
}

bool SampleMixer::active(const Voice& v) const { return !v.ended && v.stopAt < 0; }

void SampleMixer::start(const QVector<Start>& starts)
{
    sweepAndFree();
    std::lock_guard<RenderLock> lock(m_mutex);
    for (const Start& s : starts) {
        if (!s.sample)
            continue;
        const qint64 offset = std::clamp<qint64>(s.offsetFrames, 0, s.sample->frames()) << 32;
        const quint64 step = (quint64(s.sample->rate()) << 32) / quint64(SoundSample::kRate);
        // A frame still ahead is simply kept; anything else waits to be
        // placed (rewindFor(), or the next render()).
        const bool ahead = s.atFrame >= 0 && s.atFrame >= m_frames;
        m_voices.append(Voice{s.id, s.sample, step, s.onlyOnItsFrame, ahead, s.atFrame,
                              {Segment{ahead ? s.atFrame : -1, offset, s.gain, s.paused}}, -1, 0, false, false, false});
    }
}

void SampleMixer::stop(quint64 id)
{
    std::lock_guard<RenderLock> lock(m_mutex);
    for (int i = 0; i < m_voices.size(); ++i) {
        Voice& v = m_voices[i];
        if (v.id != id || v.gone)
            continue;
        // One that has not begun is simply forgotten; one that has keeps
        // what it rendered, for rewrites of those frames.
        if (!v.placed || v.segments.first().from >= m_frames) {
            v.gone = true;
            m_litter = true;
        } else if (v.stopAt < 0)
            v.stopAt = m_frames;
        return;
    }
}

template <typename Edit>
void SampleMixer::change(Voice& v, Edit edit)
{
    // Before the voice begins, its start changes; once it plays, a change
    // takes effect at the frame the stream has reached, and the frames
    // before keep what they had.
    if (!v.placed || v.segments.first().from >= m_frames) {
        edit(v.segments.first());
        return;
    }
    Segment next = v.segments.last();
    next.offset = offsetAt(v, m_frames);
    next.from = m_frames;
    edit(next);
    if (v.segments.last().from == m_frames)
        v.segments.last() = next;
    else
        v.segments.append(next);
}

void SampleMixer::setGain(quint64 id, float gain)
{
    std::lock_guard<RenderLock> lock(m_mutex);
    if (Voice* v = find(id); v && active(*v))
        change(*v, [gain](Segment& s) { s.gain = gain; });
}

void SampleMixer::setPaused(quint64 id, bool paused)
{
    std::lock_guard<RenderLock> lock(m_mutex);
    if (Voice* v = find(id); v && active(*v))
        change(*v, [paused](Segment& s) { s.paused = paused; });
}

void SampleMixer::seek(quint64 id, qint64 frame)
{
    std::lock_guard<RenderLock> lock(m_mutex);
    if (Voice* v = find(id); v && active(*v)) {
        const qint64 offset = std::clamp<qint64>(frame, 0, v->sample->frames()) << 32;
        change(*v, [offset](Segment& s) { s.offset = offset; });
    }
}

qint64 SampleMixer::position(quint64 id) const
{
    std::lock_guard<RenderLock> lock(m_mutex);
    const Voice* v = find(id);
    if (!v || !active(*v))
        return -1;
    return std::min(offsetAt(*v, m_frames) >> 32, v->sample->frames());
}

qint64 SampleMixer::framesRendered() const
{
    std::lock_guard<RenderLock> lock(m_mutex);
    return m_frames;
}

SampleMixer::Event SampleMixer::lastBlock() const
{
    std::lock_guard<RenderLock> lock(m_mutex);
    return m_lastBlock;
}

int SampleMixer::voiceCount() const
{
    std::lock_guard<RenderLock> lock(m_mutex);
    const auto voices = std::count_if(m_voices.begin(), m_voices.end(),
                                      [this](const Voice& v) { return !v.gone && active(v); });
    const auto tracks = std::count_if(m_tracks.begin(), m_tracks.end(),
                                      [this](const std::unique_ptr<BeatTrack>& t) { return t->soundsAt(m_frames); });
    return int(voices + tracks);
}

bool SampleMixer::cutInWaiting() const
{
    std::lock_guard<RenderLock> lock(m_mutex);
    return std::any_of(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.gone && !v.placed; });
}

void SampleMixer::setRewriting(bool rewriting)
{
    std::lock_guard<RenderLock> lock(m_mutex);
    m_rewriting = rewriting;
}

qint64 SampleMixer::rewindFor(qint64 earliest)
{
    bool leftOut = false;
    qint64 target;
    {
        std::lock_guard<RenderLock> lock(m_mutex);
        target = m_frames;
        // The limiter's state is kept this far back; frames before 0 were
        // never rendered.
        earliest = std::max({earliest, m_furthest - kHistoryFrames + kLookAheadFrames + 1, qint64(0)});
        if (earliest >= m_frames) {
            // Nothing held to rewrite: they begin with the next frames.
            for (Voice& v : m_voices)
                v.waited = v.placed ? v.waited : kMaxWaitFrames;
            return m_frames;
        }
        for (Voice& v : m_voices) {
            if (v.placed || v.gone)
                continue;
            qint64 at;
            if (v.atFrame >= earliest) {
                // Rewritten from a look-ahead before it, so that the
                // limiter turns the mix down ahead of its strike.
                at = v.atFrame;
                target = std::min(target, std::max(earliest, at - kLookAheadFrames));
            } else if (v.atFrame >= 0 && v.onlyOnItsFrame) {
                leftOut = leaveOut(v) || leftOut;
                continue;
            } else {
                at = earliest + kLookAheadFrames;
                target = std::min(target, earliest);
            }
            v.placed = true;
            v.segments.first().from = at;
        }
        if (target < m_frames) {
            m_frames = target;
            m_heldSum = 0;
            for (qint64 f = target - kLookAheadFrames; f < target; ++f)
                m_heldSum += f < 0 ? kUnity : m_heldRing[int(f & kHistoryMask)];
        }
    }
    if (leftOut) {
        std::lock_guard<RenderLock> lock(m_notifierLock);
        if (m_notifier)
            m_notifier();
    }
    return target;
}

bool SampleMixer::leaveOut(Voice& v)
{
    // Told through a queue of fixed room; a full one (a reader held up
    // for long) leaves the voice waiting to be told on a later pass.
    if (!m_leftOut.push(v.id))
        return false;
    v.gone = true;
    m_litter.store(true, std::memory_order_relaxed);
    return true;
}

bool SampleMixer::placeWaiting(qint64 at)
{
    bool leftOut = false;
    for (Voice& v : m_voices) {
        if (v.placed || v.gone)
            continue;
        // A device that rewrites what it holds places it soon; one that
        // has not done so for a while is not going to.
        if (m_rewriting && v.waited < kMaxWaitFrames)
            continue;
        if (v.atFrame >= 0 && v.atFrame < at && v.onlyOnItsFrame) {
            leftOut = leaveOut(v) || leftOut;
            continue;
        }
        v.placed = true;
        v.segments.first().from = std::max(v.atFrame, at);
    }
    return leftOut;
}

void SampleMixer::renderBlock(qint16* out) { render(out, kBlockFrames); }

void SampleMixer::mixVoice(const Voice& v, qint64 from, int count, float* dst) const
{
    const qint64 to = from + count;
    for (int k = 0; k < v.segments.size(); ++k) {
        const Segment& seg = v.segments[k];
        const qint64 begin = std::max(seg.from, from);
        qint64 end = k + 1 < v.segments.size() ? v.segments[k + 1].from : to;
        end = std::min(end, to);
        if (v.stopAt >= 0)
            end = std::min(end, v.stopAt);
        if (seg.paused || begin >= end)
            continue;
        v.sample->mixInto(dst + (begin - from) * kChannels, end - begin,
                          seg.offset + (begin - seg.from) * qint64(v.step), v.step, seg.gain);
    }
}

void SampleMixer::limit(qint64 from, int frames, int count, qint16* out)
{
    // The gain each frame would need to stay under the ceiling (Q16), then
    // the lowest of those over the look-ahead, smoothed over it: the gain
    // is down by the peak's frame, reached along a ramp rather than a step.
    // It aims a little under the ceiling, so that rounding the gain never
    // lands a frame on it; the ceiling itself only holds frames the
    // look-ahead could not see coming.
    constexpr double aim = kCeiling - 8;
    const float* mix = m_mix.constData();
    qint32* wanted = m_wanted.data();
    bool loud = false;
    for (int i = 0; i < count; ++i) {
        const float peak = std::max(std::fabs(mix[2 * i]), std::fabs(mix[2 * i + 1]));
        if (peak > aim) {
            wanted[i] = qint32(std::floor(aim * double(kUnity) / double(peak)));
            loud = true;
        } else {
            wanted[i] = qint32(kUnity);
        }
    }
    qint32* heldRing = m_heldRing.data();
    double* gainRing = m_gainRing.data();
    // The lowest wanted gain over [i, i + look-ahead]; only a loud stretch
    // has any below unity to look for.
    const int window = kLookAheadFrames + 1;
    for (int i = 0; i < frames; ++i) {
        const qint64 f = from + i;
        qint32 held = qint32(kUnity);
        if (loud) {
            for (int j = i; j < i + window && j < count; ++j)
                held = std::min(held, wanted[j]);
        }
        m_heldSum += held;
        const double smooth = double(m_heldSum) / double(qint64(window) * kUnity);
        const double before = f > 0 ? gainRing[int((f - 1) & kHistoryMask)] : 1.0;
        const double deficit = (1.0 - before) * (1.0 - kRelease);
        const double gain = std::min(smooth, deficit < kUnityDeficit ? 1.0 : 1.0 - deficit);
        heldRing[int(f & kHistoryMask)] = held;
        gainRing[int(f & kHistoryMask)] = gain;
        const qint64 leaving = f - kLookAheadFrames;
        m_heldSum -= leaving < 0 ? kUnity : heldRing[int(leaving & kHistoryMask)];
        for (int c = 0; c < kChannels; ++c) {
            const long x = std::lround(mix[2 * i + c] * gain);
            out[2 * i + c] = qint16(std::clamp(x, long(-kCeiling), long(kCeiling)));
        }
    }
}


void SampleMixer::render(qint16* out, int frames)
{
    if (frames <= 0)
        return;
    bool notify = false;
    {
        std::lock_guard<RenderLock> lock(m_mutex);
        const qint64 now = clockNs();
        m_lastBlock = Event{0, m_frames, now};
        for (int done = 0; done < frames;) {
            const int piece = std::min(frames - done, int(kMaxPieceFrames));
            notify = renderPiece(out + qint64(done) * kChannels, piece, now) || notify;
            done += piece;
        }
    }
    if (notify) {
        std::lock_guard<RenderLock> lock(m_notifierLock);
        if (m_notifier)
            m_notifier();
    }
}

bool SampleMixer::renderPiece(qint16* out, int frames, qint64 now)
{
    const qint64 blockStart = m_frames;
    const qint64 blockEnd = blockStart + frames;
    bool notify = placeWaiting(blockStart);
    for (Voice& v : m_voices) {
        if (!v.placed && !v.gone)
            v.waited += frames;
    }
    // The look-ahead's frames are mixed as well, for the limiter; the next
    // render mixes them again, as any rewrite would.
    const int count = frames + kLookAheadFrames;
    std::fill(m_mix.begin(), m_mix.begin() + count * kChannels, 0.0f);
    for (const Voice& v : qAsConst(m_voices)) {
        if (v.placed && !v.gone)
            mixVoice(v, blockStart, count, m_mix.data());
    }
    for (const std::unique_ptr<BeatTrack>& t : m_tracks)
        t->mix(blockStart, count, m_mix.data());
    limit(blockStart, frames, count, out);

    for (Voice& v : m_voices) {
        if (!v.placed || v.gone)
            continue;
        if (!v.started) {
            // Its first frame that sounds: the first segment not paused,
            // unless it was stopped before.
            qint64 first = -1;
            for (const Segment& s : qAsConst(v.segments)) {
                if (!s.paused) {
                    first = s.from;
                    break;
                }
            }
            // A full queue (a reader held up for long): told on a later
            // pass instead.
            if (first >= 0 && first < blockEnd && (v.stopAt < 0 || first < v.stopAt)
                && m_started.push(Event{v.id, std::max(first, blockStart), now})) {
                v.started = true;
                notify = true;
            }
        }
        if (v.started && !v.ended && v.stopAt < 0) {
            const qint64 end = endFrame(v);
            if (end >= 0 && end <= blockEnd && m_ended.push(Event{v.id, std::max(end, blockStart), now})) {
                v.ended = true;
                notify = true;
            }
        }
        // Kept while a rewrite may still reach its frames.
        const qint64 over = v.stopAt >= 0 ? v.stopAt : (v.ended ? endFrame(v) : -1);
        if (over >= 0 && over < std::max(m_furthest, blockEnd) - kHistoryFrames) {
            v.gone = true;
            m_litter.store(true, std::memory_order_relaxed);
        }
    }
    // A beat is told when its frame is rendered the first time: what was
    // rendered before comes out the same when rendered again.
    const qint64 oldest = std::max(m_furthest, blockEnd) - kHistoryFrames;
    for (const std::unique_ptr<BeatTrack>& t : m_tracks) {
        t->forEachBeat(std::max(blockStart, m_furthest), blockEnd, [&](const BeatTrack::Beat& beat) {
            notify = m_beats.push(beat) || notify;
        });
        t->forget(oldest);
        if (t->silentFrom(oldest))
            m_litter.store(true, std::memory_order_relaxed);
    }
    m_frames = blockEnd;
    m_furthest = std::max(m_furthest, blockEnd);
    return notify;
}

void SampleMixer::sweep(QVector<Voice>* voices, std::vector<std::unique_ptr<BeatTrack>>* tracks)
{
    for (int i = 0; i < m_voices.size();) {
        if (m_voices[i].gone) {
            voices->append(std::move(m_voices[i]));
            m_voices.removeAt(i);
        } else {
            ++i;
        }
    }
    const qint64 oldest = m_furthest - kHistoryFrames;
    for (auto it = m_tracks.begin(); it != m_tracks.end();) {
        if ((*it)->silentFrom(oldest)) {
            tracks->push_back(std::move(*it));
            it = m_tracks.erase(it);
        } else {
            ++it;
        }
    }
}

void SampleMixer::sweepAndFree()
{
    // Freed here, after the lock: a render never waits for it.
    if (!m_litter.exchange(false))
        return;
    QVector<Voice> voices;
    std::vector<std::unique_ptr<BeatTrack>> tracks;
    std::unique_lock<RenderLock> lock(m_mutex);
    sweep(&voices, &tracks);
    lock.unlock();
}

QVector<SampleMixer::Event> SampleMixer::takeStarted()
{
    sweepAndFree();
    QVector<Event> events;
    for (Event e; m_started.pop(&e);)
        events.append(e);
    return events;
}

QVector<SampleMixer::Event> SampleMixer::takeEnded()
{
    sweepAndFree();
    QVector<Event> events;
    for (Event e; m_ended.pop(&e);)
        events.append(e);
    return events;
}

QVector<quint64> SampleMixer::takeLeftOut()
{
    QVector<quint64> ids;
    for (quint64 id; m_leftOut.pop(&id);)
        ids.append(id);
    return ids;
}

QVector<BeatTrack::Beat> SampleMixer::takeBeats()
{
    sweepAndFree();
    QVector<BeatTrack::Beat> beats;
    for (BeatTrack::Beat b; m_beats.pop(&b);)
        beats.append(b);
    return beats;
}

void SampleMixer::setNotifier(std::function<void()> notifier)
{
    std::lock_guard<RenderLock> lock(m_notifierLock);
    m_notifier = std::move(notifier);
}

// ---- Beat tracks ------------------------------------------------------------

BeatTrack* SampleMixer::track(int id)
{
    for (const std::unique_ptr<BeatTrack>& t : m_tracks) {
        if (t->id() == id)
            return t.get();
    }
    return nullptr;
}

int SampleMixer::addBeatTrack()
{
    sweepAndFree();
    // Made before the lock: the render never waits for an allocation.
    const int id = m_nextTrack.fetch_add(1);
    auto made = std::make_unique<BeatTrack>(id);
    std::lock_guard<RenderLock> lock(m_mutex);
    m_tracks.push_back(std::move(made));
    return id;
}

void SampleMixer::setBeatSound(int id, BeatTrack::Sound which, std::shared_ptr<const SoundSample> sample)
{
    std::lock_guard<RenderLock> lock(m_mutex);
    if (BeatTrack* t = track(id))
        t->setSound(which, std::move(sample), m_furthest);
}

void SampleMixer::changeBeats(int id, const BeatTrack::Change& change)
{
    std::lock_guard<RenderLock> lock(m_mutex);
    BeatTrack* t = track(id);
    if (!t)
        return;
    BeatTrack::Change c = change;
    if (c.gridFrom >= 0)
        c.gridFrom = std::clamp(c.gridFrom, std::max<qint64>(0, m_furthest - kHistoryFrames), m_furthest);
    t->forget(m_furthest - kHistoryFrames);
    t->change(c, m_furthest);
}

void SampleMixer::removeBeatTrack(int id)
{
    BeatTrack::Change stop;
    stop.stop = true;
    changeBeats(id, stop);
}

} // namespace QMMultiMedia
