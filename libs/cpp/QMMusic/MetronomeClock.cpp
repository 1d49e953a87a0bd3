#include "MetronomeClock.h"

#include <QMMultiMedia/SampleEngine.h>
#include <QMMultiMedia/SoundSample.h>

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

qint64 MetronomeClock::nsAtFrame(qint64 frame) const
{
    const qint64 now = nowNs();
    const qint64 heard = frameAt(now);
    const qint64 rate = QMMultiMedia::SoundSample::kRate;
    const qint64 frames = frame - heard;
    // Rounded up: woken early, a beat is not yet due.
    return now + (frames >= 0 ? (frames * 1000000000 + rate - 1) / rate : -((-frames * 1000000000) / rate));
}

} // namespace QMMusic
