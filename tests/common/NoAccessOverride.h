#pragma once

// Makes file permissions bind this process even when it runs as root, as
// they bind a user: the capabilities that override them (reading, writing
// and searching anything, acting as the owner of any file) are dropped for
// the rest of the process. A test that needs a folder it cannot write does
// this in a process of its own, since it cannot be undone.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

inline bool dropAccessOverride()
{
    __user_cap_header_struct header {};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER }) {
        const unsigned bit = 1u << (capability % 32);
        data[capability / 32].effective &= ~bit;
        data[capability / 32].permitted &= ~bit;
        data[capability / 32].inheritable &= ~bit;
    }
    return syscall(SYS_capset, &header, data) == 0;
}
