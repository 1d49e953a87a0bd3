#pragma once

#include <QtGlobal>

#include <array>

namespace QMMultiMedia {

// Tells a stream the server plays late from where the server says it is
// heard, asked every few tens of milliseconds: where the stream is heard
// (the server's read position less what its sink holds) against the
// monotonic clock. That offset is steady, or drifts slowly with a device's
// own clock, and falls back at once when the server plays the stream late:
// PipeWire, finding a stream short (a machine busy for a moment) or moving
// it to another sink, plays it a quantum or more late rather than cutting
// it, and seldom says so. The answers are stale by up to a quantum, so a
// window's highest are the ones on time; its three highest are averaged, as
// the freshest too jitter by a millisecond. A window that lies below the
// level known by more than a quarter of the answers' spread (and at least
// kLeastStepMs), and the next one level with it, is a stream played that
// much late. Steps let pass as noise would stay in the grid: over minutes
// PipeWire's steps of a few milliseconds added up to tens of them.
// Not thread-safe: the sound output's thread alone asks.
class StreamLateness
{
public:
    // Answers a window holds.
    static constexpr int kWindow = 8;
    // A step smaller than this is noise.
    static constexpr double kLeastStepMs = 1.5;
    // Lateness up to this is taken out of the stream; more is a server
    // that was held up, whose sounds are played late rather than lost.
    static constexpr int kMaxLateMs = 250;
    // What answer() returns for a stream held up for longer than
    // kMaxLateMs: its timing starts anew.
    static constexpr qint64 kHeldUp = -1;

    // rate: frames a second, the unit of the offsets.
    explicit StreamLateness(double rate)
        : m_rate(rate)
    {
    }

    // A timing that begins anew (a stream started, resumed, moved): its
    // level is learnt afresh.
    void reset();
    // The stream does not play: the window begun is dropped.
    void dropWindow() { m_count = 0; }
    // One answer: where the stream is heard, in frames, less the
    // monotonic clock's time in frames. pressWaiting: a press waits to cut
    // in, which a step taken out now would leave out with the frames; the
    // step waits for the next window. Returns the frames the stream is
    // late by, to be left out of what follows (0: none), or kHeldUp.
    qint64 answer(double offset, bool pressWaiting);

private:
    double m_rate;
    int m_count = 0;
    std::array<double, kWindow> m_answers{};
    bool m_known = false;
    // The level the stream is known to be heard at.
    double m_level = 0;
    double m_spread = 0;
    // A window below the level, waiting for the next to tell a step (it
    // stays level) from a stream still falling behind.
    bool m_pending = false;
    double m_pendingLevel = 0;
};

} // namespace QMMultiMedia
