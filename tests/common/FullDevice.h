#pragma once

// A device that takes only `bytes` bytes of any file, as a full disk does:
// the process may not grow a file past the limit, and the write that would
// fails instead of ending the process. Lets a test fill the disk without
// mounting anything.

#include <csignal>
#include <sys/resource.h>

class FullDevice
{
public:
    explicit FullDevice(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDevice()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDevice(const FullDevice&) = delete;
    FullDevice& operator=(const FullDevice&) = delete;

    // Whether the limit could be set.
    bool active() const { return m_active; }

private:
    rlimit m_before {};
    void (*m_handler)(int) = nullptr;
    bool m_active = false;
};
