#pragma once

#include <pthread.h>

namespace QMMultiMedia {

// The lock the sound thread shares with ordinary threads (the window's, the
// output's): while the sound thread waits for it, whoever holds it runs at
// the sound thread's priority (priority inheritance). Otherwise a thread the
// machine sets aside for a few milliseconds in the middle of a short
// critical section would hold up the render, real-time priority or not, and
// the device would play a gap. Used with std::lock_guard or std::unique_lock.
class RenderLock
{
public:
    RenderLock()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&m_mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~RenderLock() { pthread_mutex_destroy(&m_mutex); }
    RenderLock(const RenderLock&) = delete;
    RenderLock& operator=(const RenderLock&) = delete;

    void lock() { pthread_mutex_lock(&m_mutex); }
    void unlock() { pthread_mutex_unlock(&m_mutex); }

private:
    pthread_mutex_t m_mutex;
};

} // namespace QMMultiMedia
