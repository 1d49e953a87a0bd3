#pragma once

// A device that takes only a given number of bytes of any file, as a full
// disk does: while it is in force the process may not grow a file past the
// limit, and the write that would fails (SIGXFSZ is ignored) instead of
// ending the process. Tests of saves use it to see a full disk without
// mounting one. It covers every file the process writes, so keep it around
// the save alone.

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
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDevice()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDevice(const FullDevice&) = delete;
    FullDevice& operator=(const FullDevice&) = delete;

private:
    rlimit m_before {};
    void (*m_handler)(int) = nullptr;
};
