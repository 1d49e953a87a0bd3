#include "BeatTrack.h"

namespace QMMultiMedia {

namespace {

// round(k * numerator / bpm) in integers, exact for every k a metronome
// reaches (numerator 60 * 44100 keeps k * 2 * numerator within 64 bits for
// some 1.7e12 beats).
qint64 roundedShare(qint64 k, qint64 numerator, int bpm)
{
    const qint64 twice = 2 * k * numerator;
    const qint64 d = 2 * qint64(bpm);
    return twice >= 0 ? (twice + bpm) / d : -((-twice + bpm) / d);
}

} // namespace

BeatTrack::Sound BeatTrack::soundOf(int barCounter, int beatsPerBar)
{
    if (beatsPerBar <= 0)
        return Sound::Tick;
    if (barCounter == 0)
        return Sound::None;
    return barCounter < beatsPerBar ? Sound::Tick : Sound::Bell;
}

int BeatTrack::lightOf(int barCounter, int beatsPerBar)
{
    if (beatsPerBar <= 0)
        return -1;
    return barCounter < beatsPerBar ? barCounter : 0;
}

int BeatTrack::counterAfter(int barCounter, int beatsPerBar)
{
    if (beatsPerBar <= 0)
        return barCounter;
    return barCounter < beatsPerBar ? barCounter + 1 : 1;
}

int BeatTrack::counterAfterSwitch(int barCounter, int beatsPerBar)
{
    return beatsPerBar > 0 && barCounter >= beatsPerBar ? 0 : barCounter;
}

int BeatTrack::counterAt(int first, qint64 j, int beatsPerBar)
{
    if (j <= 0 || beatsPerBar <= 0)
        return first;
    // After the first beat the counter runs 1 .. beatsPerBar round and
    // round; a counter above the bar (shortened) is its first beat.
    const qint64 start = std::min(first, beatsPerBar);
    return int((start + j - 1) % beatsPerBar) + 1;
}

qint64 BeatTrack::offsetFrames(qint64 k, int bpm) { return roundedShare(k, 60LL * SoundSample::kRate, bpm); }

qint64 BeatTrack::firstBeatFrom(qint64 origin, int bpm, qint64 frame)
{
    if (frame <= origin + offsetFrames(1, bpm))
        return 1;
    // Straight to about the right beat, then settle the rounding.
    qint64 n = std::max<qint64>(1, (frame - origin) * bpm / (60LL * SoundSample::kRate));
    while (origin + offsetFrames(n, bpm) < frame)
        ++n;
    while (n > 1 && origin + offsetFrames(n - 1, bpm) >= frame)
        --n;
    return n;
}

qint64 BeatTrack::lengthOf(Sound which) const
{
    const std::shared_ptr<const SoundSample>& sample = m_sounds[int(which)];
    if (!sample)
        return 0;
    const quint64 step = m_steps[int(which)];
    return qint64(((quint64(sample->frames()) << 32) + step - 1) / step);
}

void BeatTrack::setSound(Sound which, std::shared_ptr<const SoundSample> sample, qint64 at)
{
    if (which == Sound::None)
        return;
    const int i = int(which);
    m_sounds[i] = std::move(sample);
    m_steps[i] = m_sounds[i] ? (quint64(m_sounds[i]->rate()) << 32) / quint64(SoundSample::kRate) : 0;
    // Beats already rendered without it stay so when rendered again.
    m_soundFrom[i] = at;
    m_longest = std::max(lengthOf(Sound::Tick), lengthOf(Sound::Bell));
}

void BeatTrack::change(const Change& change, qint64 at)
{
    Segment next;
    next.from = at;
    next.settings = change.settings;
    next.running = !change.stop;
    if (m_count == 0) {
        if (change.stop)
            return;
        next.origin = change.gridFrom >= 0 ? change.gridFrom : at;
    } else {
        // Where the bar stands at that frame: after the beats before it.
        const Segment& last = segment(m_count - 1);
        const qint64 before =
            last.running ? firstBeatFrom(last.origin, last.settings.bpm, at) - last.firstBeat : 0;
        next.tickCounter = last.tickCounter + before;
        next.barCounter = counterAt(last.barCounter, before, last.settings.beatsPerBar);
        if (change.gridFrom >= 0) {
            next.origin = change.gridFrom;
        } else {
            // A stopped track starts only with a grid of its own.
            next.origin = last.origin;
            next.settings.bpm = last.settings.bpm;
            next.running = next.running && last.running;
        }
    }
    if (next.settings.bpm <= 0)
        return;
    if (change.switched)
        next.barCounter = counterAfterSwitch(next.barCounter, next.settings.beatsPerBar);
    next.firstBeat = firstBeatFrom(next.origin, next.settings.bpm, at);
    // Changes before anything was rendered since the last one replace it:
    // none of its beats has sounded.
    if (m_count > 0 && segment(m_count - 1).from == at) {
        segment(m_count - 1) = next;
        return;
    }
    if (m_count == kChanges) {
        m_first = (m_first + 1) % kChanges;
        --m_count;
    }
    segment(m_count++) = next;
}

void BeatTrack::mix(qint64 from, int count, float* stereo) const
{
    if (m_longest == 0)
        return;
    const qint64 to = from + count;
    // A beat that began before `from` may still ring in it.
    forEachBeat(from - m_longest + 1, to, [&](const Beat& beat) {
        if (!beat.settings.audible)
            return;
        const Sound which = soundOf(beat.barCounter, beat.settings.beatsPerBar);
        const int i = int(which);
        if (which == Sound::None || !m_sounds[i] || beat.frame < m_soundFrom[i])
            return;
        const qint64 begin = std::max(from, beat.frame);
        const qint64 end = std::min(to, beat.frame + lengthOf(which));
        if (begin >= end)
            return;
        m_sounds[i]->mixInto(stereo + (begin - from) * 2, end - begin, (begin - beat.frame) * qint64(m_steps[i]),
                             m_steps[i], 1.0f);
    });
}

bool BeatTrack::soundsAt(qint64 frame) const
{
    if (m_count == 0)
        return false;
    const Segment& last = segment(m_count - 1);
    return last.running || frame < last.from + m_longest;
}

bool BeatTrack::silentFrom(qint64 frame) const
{
    if (m_count == 0)
        return true;
    const Segment& last = segment(m_count - 1);
    return !last.running && last.from + m_longest <= frame;
}

void BeatTrack::forget(qint64 frame)
{
    // A change's beats all begin before the next change's frame.
    while (m_count > 1 && segment(1).from + m_longest <= frame) {
        m_first = (m_first + 1) % kChanges;
        --m_count;
    }
}

} // namespace QMMultiMedia
