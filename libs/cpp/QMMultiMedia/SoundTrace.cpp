/*
 * Collects timed events in a fixed array and dumps them as text at exit. A static object decides
 * once, as the library's statics are set up, whether the array exists. Its pointer then serves as
 * the on/off switch for the recording calls.
 */
#include "SoundTrace.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace QMMultiMedia {

Q_LOGGING_CATEGORY(lcSoundDevice, "strumvale.sound.device")

namespace {

struct Note
{
    qint64 ns;
    int kind;
    qint64 a;
    qint64 b;
};

// About 90 minutes of a stream asked for every 5 ms.
constexpr int kNotes = 1 << 21;

Note* g_notes = nullptr;
std::atomic<int> g_count{0};

void writeNotes()
{
    FILE* file = std::fopen(std::getenv("STRUMVALE_SOUND_TRACE"), "w");
    if (!file)
        return;
    // The count runs on past a full array: after 2097160 calls only 2097152 notes are there to
    // write.
    const int n = std::min(g_count.load(), kNotes);
    for (int i = 0; i < n; ++i) {
        const Note& e = g_notes[i];
        std::fprintf(file, "%lld %d %lld %lld\n", static_cast<long long>(e.ns), e.kind, static_cast<long long>(e.a),
                     static_cast<long long>(e.b));
    }
    std::fclose(file);
}

struct Start
{
    Start()
    {
        const char* path = std::getenv("STRUMVALE_SOUND_TRACE");
        if (!path || !*path)
            return;
        g_notes = new Note[kNotes];
        std::atexit(writeNotes);
    }
} g_start;

} // namespace

bool SoundTrace::enabled() { return g_notes != nullptr; }

qint64 SoundTrace::nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SoundTrace::note(Kind kind, qint64 a, qint64 b)
{
    if (!g_notes)
        return;
    // Each caller draws its own index, so threads fill different slots without a lock; once full,
    // later notes are dropped.
    const int i = g_count.fetch_add(1, std::memory_order_relaxed);
    if (i < kNotes)
        g_notes[i] = Note{nowNs(), int(kind), a, b};
}

} // namespace QMMultiMedia
