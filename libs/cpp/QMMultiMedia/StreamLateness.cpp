#include "StreamLateness.h"

#include <algorithm>
#include <cmath>

namespace QMMultiMedia {

void StreamLateness::reset()
{
    m_known = false;
    m_pending = false;
    m_count = 0;
}

qint64 StreamLateness::answer(double offset, bool pressWaiting)
{
    m_answers[size_t(m_count)] = offset;
    if (++m_count < kWindow)
        return 0;
    m_count = 0;
    std::sort(m_answers.begin(), m_answers.end());
    const double level = (m_answers[kWindow - 1] + m_answers[kWindow - 2] + m_answers[kWindow - 3]) / 3;
    const double spread = m_answers[kWindow - 1] - m_answers[0];
    if (!m_known) {
        m_known = true;
        m_pending = false;
        m_level = level;
        m_spread = spread;
        return 0;
    }
    const double threshold = std::max(m_spread / 4, m_rate * kLeastStepMs / 1000);
    const double most = m_rate * kMaxLateMs / 1000;
    const double late = m_level - level;
    if (m_pending) {
        // A step is taken out once the stream plays on at its pace after
        // it: a stream that goes on falling behind (a sink that stopped, a
        // server held up) is waited for, and what it fell behind is known
        // only once it plays again.
        if (m_pendingLevel - level > threshold || (late > threshold && late <= most && pressWaiting)) {
            m_pendingLevel = level;
            return 0;
        }
        m_pending = false;
        // It came back: no step after all, and the level before holds.
        if (late <= threshold)
            return 0;
        m_level = level;
        return late > most ? kHeldUp : qint64(std::lround(late));
    }
    if (late > threshold) {
        m_pending = true;
        m_pendingLevel = level;
        return 0;
    }
    // A device whose clock runs at another rate is followed, not
    // corrected: each window's level is the next one's measure, so a drift
    // of a fraction of a millisecond a window never adds up to a step.
    m_spread += 0.2 * (spread - m_spread);
    m_level = level;
    return 0;
}

} // namespace QMMultiMedia
