#pragma once

// A queue of fixed room from the thread that renders sound to the GUI thread.

#include <QtGlobal>

#include <array>
#include <atomic>

namespace QMMultiMedia {

// Written by whichever thread renders (renders on different threads come one
// after another under the mixer's lock), read by the GUI thread without any
// lock. Its room is set once: a full queue refuses the next item rather than
// growing, so the rendering thread never allocates nor waits for the reader.
template <typename T, int N>
class EventRing
{
    static_assert(N > 0 && (N & (N - 1)) == 0, "the room is a power of two");

public:
    // The writer's side: false when full (the item is not taken).
    bool push(const T& item)
    {
        const quint64 tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) >= quint64(N))
            return false;
        m_items[size_t(tail & quint64(N - 1))] = item;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // The reader's side: false when empty.
    bool pop(T* item)
    {
        const quint64 head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire))
            return false;
        *item = m_items[size_t(head & quint64(N - 1))];
        m_head.store(head + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, N> m_items{};
    std::atomic<quint64> m_tail{0};
    std::atomic<quint64> m_head{0};
};

} // namespace QMMultiMedia
