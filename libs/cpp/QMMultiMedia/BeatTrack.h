#pragma once

#include "SoundSample.h"

#include <QMetaType>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace QMMultiMedia {

// A metronome's beats as the mixer renders them: a tick, or a bell on the
// first beat of a bar, mixed at exact frames of the stream, reckoned from
// the tempo, the beats a bar and the frame the grid starts at. Nothing on
// another thread (a window held up, a timer that fires late) decides when a
// beat sounds; the window only changes the settings and shows the beats the
// device has played.
//
// What a frame holds follows from the settings in effect at the frames of
// the beats sounding in it alone, and every change holds from a frame never
// rendered before, so frames rendered again (a press cutting into what the
// device holds) come out exactly as they did, without a beat twice.
// Not thread-safe: the mixer keeps its tracks under its own lock.
class BeatTrack
{
public:
    enum class Sound : quint8 { None, Tick, Bell };

    struct Settings
    {
        int bpm = 38;
        // 0: no accent, every beat ticks.
        int beatsPerBar = 4;
        bool audible = true;
        // Not heard; told with each beat, for its face.
        bool visible = true;
    };

    // A beat as the renderer placed it.
    struct Beat
    {
        int track = 0;
        qint64 frame = 0;       // the mixer frame it sounds from
        qint64 tickCounter = 0; // beats of the track before it
        int barCounter = 0;     // the bar's counter before it (soundOf())
        Settings settings;      // in effect at its frame
    };

    // A change of the settings.
    struct Change
    {
        Settings settings;
        // The grid starts again at this frame (the one heard as the tempo
        // changed), its next beat one period after it; -1: the grid goes on
        // (and so does its tempo).
        qint64 gridFrom = -1;
        // A switch was turned: a bar that has just been completed is closed,
        // so that the next beat only lights the first and sounds nothing.
        bool switched = false;
        // No more beats.
        bool stop = false;
    };

    // The bar as the metronome counts it, from the counter before a beat:
    // 0 only before the first beat (or after a switch closed a bar), a beat
    // that lights beat 0 and sounds nothing; 1 to beatsPerBar - 1, a tick;
    // beatsPerBar or more (the bar was shortened), the bar's first beat with
    // the bell. With 0 beats a bar every beat ticks and the counter stays.
    static Sound soundOf(int barCounter, int beatsPerBar);
    // The beat light a beat lights; -1: the lights stay (0 beats a bar).
    static int lightOf(int barCounter, int beatsPerBar);
    static int counterAfter(int barCounter, int beatsPerBar);
    static int counterAfterSwitch(int barCounter, int beatsPerBar);
    // The counter before the beat j beats after one whose counter was first.
    static int counterAt(int first, qint64 j, int beatsPerBar);
    // Mixer frames from a grid's start to its beat k at bpm, rounded to the
    // nearest: each beat reckoned from the start, never from the beat
    // before, so that rounding never adds up.
    static qint64 offsetFrames(qint64 k, int bpm);

    // Changes kept at most: those whose beats may still sound or be
    // rendered again. Where more come within that time (a button held down),
    // the oldest go.
    static constexpr int kChanges = 64;

    explicit BeatTrack(int id)
        : m_id(id)
    {
    }
    int id() const { return m_id; }

    // at: the first frame never rendered; the change holds from there on.
    void setSound(Sound which, std::shared_ptr<const SoundSample> sample, qint64 at);
    void change(const Change& change, qint64 at);
    // Adds what sounds in frames [from, from + count) to a stereo mix.
    void mix(qint64 from, int count, float* stereo) const;
    // Calls f(beat) for every beat whose frame lies in [from, to), in order.
    template <typename F>
    void forEachBeat(qint64 from, qint64 to, F&& f) const;
    // A beat is still to come, or one rings at frame.
    bool soundsAt(qint64 frame) const;
    // Stopped, and nothing of it sounds at or after frame.
    bool silentFrom(qint64 frame) const;
    // Forgets the changes whose beats can no longer sound at or after frame.
    void forget(qint64 frame);

private:
    // From frame `from` on (until the next change): beat n of the grid at
    // origin + offsetFrames(n, bpm), from n = firstBeat.
    struct Segment
    {
        qint64 from = 0;
        qint64 origin = 0;
        qint64 firstBeat = 1;
        qint64 tickCounter = 0; // before its first beat
        int barCounter = 0;     // before its first beat
        Settings settings;
        bool running = false;
    };

    // The first beat (n >= 1) of the grid at or after frame.
    static qint64 firstBeatFrom(qint64 origin, int bpm, qint64 frame);
    const Segment& segment(int i) const { return m_segments[size_t((m_first + i) % kChanges)]; }
    Segment& segment(int i) { return m_segments[size_t((m_first + i) % kChanges)]; }
    qint64 endOf(int i) const
    {
        return i + 1 < m_count ? segment(i + 1).from : std::numeric_limits<qint64>::max();
    }
    // Mixer frames a sound lasts.
    qint64 lengthOf(Sound which) const;

    int m_id;
    std::array<Segment, kChanges> m_segments;
    int m_first = 0;
    int m_count = 0;
    // By Sound; each plays for beats from its frame on.
    std::shared_ptr<const SoundSample> m_sounds[3];
    quint64 m_steps[3] = {0, 0, 0};
    qint64 m_soundFrom[3] = {0, 0, 0};
    qint64 m_longest = 0;
};

template <typename F>
void BeatTrack::forEachBeat(qint64 from, qint64 to, F&& f) const
{
    for (int i = 0; i < m_count; ++i) {
        const Segment& s = segment(i);
        const qint64 begin = std::max(from, s.from);
        const qint64 end = std::min(to, endOf(i));
        if (!s.running || begin >= end)
            continue;
        const int beats = s.settings.beatsPerBar;
        for (qint64 n = firstBeatFrom(s.origin, s.settings.bpm, begin);; ++n) {
            const qint64 frame = s.origin + offsetFrames(n, s.settings.bpm);
            if (frame >= end)
                break;
            const qint64 j = n - s.firstBeat;
            f(Beat{m_id, frame, s.tickCounter + j, counterAt(s.barCounter, j, beats), s.settings});
        }
    }
}

} // namespace QMMultiMedia

Q_DECLARE_METATYPE(QMMultiMedia::BeatTrack::Beat)
