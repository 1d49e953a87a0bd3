#pragma once

#include <QtGlobal>

namespace QMMusic {

// Where the metronome reads the time and finds the frame of the sound stream
// that plays at a given time. The plain clock is the monotonic clock
// (steady_clock) and the program's sample engine; tests and benchmarks put a
// clock of their own in its place.
class MetronomeClock
{
public:
    virtual ~MetronomeClock() = default;
    // Monotonic nanoseconds.
    virtual qint64 nowNs() const;
    // The frame of the sample engine's stream heard at that time.
    virtual qint64 frameAt(qint64 ns) const;
    // When the frame is heard: frameAt() turned round at the mixer's rate,
    // from now.
    qint64 nsAtFrame(qint64 frame) const;
};

} // namespace QMMusic
