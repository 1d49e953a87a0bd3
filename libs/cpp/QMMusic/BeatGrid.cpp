#include "BeatGrid.h"

#include <algorithm>

namespace QMMusic {

namespace {

// round(k * numerator / bpm) in integers, exact for every k a metronome
// reaches (numerator up to 60e9 keeps k * 2 * numerator within 64 bits for
// some 70 million beats).
qint64 roundedShare(qint64 k, qint64 numerator, int bpm)
{
    const qint64 twice = 2 * k * numerator;
    const qint64 d = 2 * qint64(bpm);
    return twice >= 0 ? (twice + bpm) / d : -((-twice + bpm) / d);
}

} // namespace

void BeatGrid::restart(int bpm, qint64 t0Ns)
{
    if (bpm <= 0)
        return;
    m_bpm = bpm;
    m_t0 = t0Ns;
    m_next = 1;
}

qint64 BeatGrid::dueNs(qint64 k) const { return m_t0 + roundedShare(k, 60000000000LL, m_bpm); }

qint64 BeatGrid::offsetFrames(qint64 k, int rate) const { return roundedShare(k, 60LL * rate, m_bpm); }

qint64 BeatGrid::skipPast(qint64 nowNs)
{
    if (dueNs(m_next) >= nowNs)
        return 0;
    const qint64 from = m_next;
    // Straight to the right beat, then settle the rounding.
    qint64 k = (nowNs - m_t0) * m_bpm / 60000000000LL;
    k = std::max(k, m_next);
    while (k > m_next && dueNs(k - 1) >= nowNs)
        --k;
    while (dueNs(k) < nowNs)
        ++k;
    m_next = k;
    return k - from;
}

} // namespace QMMusic
