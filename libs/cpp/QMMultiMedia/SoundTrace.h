#pragma once

#include <QLoggingCategory>
#include <QtGlobal>

namespace QMMultiMedia {

// What the sound server or device did (ran dry, went away, another output
// taken): lines about the machine's sound, not about what the user did, so
// they can be told apart from a page's own print-out and silenced with
// QT_LOGGING_RULES="strumvale.sound.device=false".
Q_DECLARE_LOGGING_CATEGORY(lcSoundDevice)

// Notes what the sound output does, on the monotonic clock (steady_clock,
// ns), for finding where a gap in the sound came from: each request of the
// sound server, how long its frames took to render, each time the server
// ran dry, each change of the buffer's length, where the device says it
// plays. Off unless the environment variable STRUMVALE_SOUND_TRACE names a
// file: then room for the notes is made once at start (nothing is allocated
// or written on the rendering thread) and they are written to that file,
// one "ns kind a b" line each, when the program ends.
class SoundTrace
{
public:
    enum Kind {
        Request = 1,  // a: bytes the server asked for
        Rendered = 2, // a: frames, b: ns the mixer took
        RanDry = 3,   // a: the stream's index where it ran dry, b: buffer ms then
        Latency = 4,  // a: the buffer length asked for, ms
        Woken = 5,    // a: 1 set to rest, 0 woken
        CutIn = 6,    // a: frames of silence dropped for a press
        Skipped = 7,  // a: frames left out of a stream the server played late
        Heard = 8,    // a: the frame the device says it plays, b: the mixer's next frame
        Behind = 9,   // a: frames left out where the server had read past what was written
    };

    static void note(Kind kind, qint64 a, qint64 b = 0);
    static qint64 nowNs();
    static bool enabled();
};

} // namespace QMMultiMedia
