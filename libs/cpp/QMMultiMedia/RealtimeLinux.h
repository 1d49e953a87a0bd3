#pragma once

#include <QString>

#include <sys/types.h>

namespace QMMultiMedia {

// Lets the thread that renders and writes sound run before ordinary work on
// Linux, as far as the machine allows: a thread a few milliseconds late
// plays a gap. Tried in turn: the thread's own real-time scheduling (within
// the process's RLIMIT_RTPRIO, or as a user allowed more), the desktop's
// RealtimeKit on the system bus (real time, then its high priority), and
// last a lower nice value of the thread's own. What refuses is passed over
// quietly; the thread goes on at ordinary priority where nothing grants it.
class RealtimeLinux
{
public:
    // The lowest real-time priority: above every ordinary thread, below a
    // sound server's own threads, which must run first for our frames to
    // reach the device.
    static constexpr int kPriority = 1;
    // Where real time is refused: the nice value PulseAudio's own client
    // threads ask for.
    static constexpr int kNice = -11;
    // Each question to RealtimeKit is given up after this long: the thread
    // waits for the answer before it plays.
    static constexpr int kBusTimeoutMs = 1000;

    enum class Grant {
        Realtime,     // SCHED_FIFO or SCHED_RR
        HighPriority, // a lower nice value
        Ordinary,
    };
    struct Outcome
    {
        Grant grant = Grant::Ordinary;
        // How, for the log: "its own SCHED_FIFO 1", "RealtimeKit's
        // SCHED_RR 1", "RealtimeKit's nice -11", or why nothing was had.
        QString how;
    };

    // Raises the calling thread, in the order above, and says in the log
    // (strumvale.sound.device) which it got; `who` names the thread there.
    // Asks the bus with the calling thread waiting: called where the
    // thread begins, before it plays.
    static Outcome raiseThisThread(const QString& who);

    // The kernel's id of the calling thread.
    static pid_t threadId();
};

} // namespace QMMultiMedia
