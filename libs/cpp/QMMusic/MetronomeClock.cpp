#include "MetronomeClock.h"

#include <QMMultiMedia/SampleEngine.h>

#include <chrono>

namespace QMMusic {

qint64 MetronomeClock::nowNs() const
{
    // The clock the sample mixer stamps its blocks with.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 MetronomeClock::frameAt(qint64 ns) const { return QMMultiMedia::SampleEngine::instance()->frameAtClock(ns); }

} // namespace QMMusic
