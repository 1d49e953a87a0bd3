#pragma once

#include <QtGlobal>

namespace QMMusic {

// The times of a steady beat: beat k is due at t0 + k * 60000 / bpm ms, t0
// being the moment of the last tempo change, so beat 1 comes one full period
// after it. Every due time is reckoned from t0 and never from the beat
// before, so rounding never adds up. Times are nanoseconds of one clock.
class BeatGrid
{
public:
    // A 38 bpm grid starting at 0 until restarted.
    BeatGrid() = default;

    // Starts a grid of bpm (above 0) at t0; the next beat is beat 1.
    void restart(int bpm, qint64 t0Ns);

    int bpm() const { return m_bpm; }
    double periodMs() const { return 60000.0 / m_bpm; }
    qint64 t0() const { return m_t0; }
    qint64 dueNs(qint64 k) const;
    // Frames of a stream at rate from t0 to beat k, rounded to the nearest.
    qint64 offsetFrames(qint64 k, int rate) const;

    qint64 next() const { return m_next; }
    qint64 nextDueNs() const { return dueNs(m_next); }
    void advance() { ++m_next; }
    // Beats whose time has passed unplayed are dropped, never caught up:
    // the next beat becomes the first due at or after now. Returns how many
    // were dropped.
    qint64 skipPast(qint64 nowNs);

private:
    int m_bpm = 38;
    qint64 m_t0 = 0;
    qint64 m_next = 1;
};

} // namespace QMMusic
