#pragma once

// What the kernel says of this process (resident memory, threads), read the
// same way by every benchmark that reports it beside its timings.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bench {

// A field of /proc/self/status or /proc/self/smaps_rollup ("VmRSS:",
// "Threads:", "Pss:"): its first number, in the file's unit (KiB for sizes);
// -1 where the file or the field is missing.
inline long procField(const char* file, const char* name)
{
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(int(qstrlen(name))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

inline long procStatus(const char* name) { return procField("/proc/self/status", name); }

} // namespace bench
