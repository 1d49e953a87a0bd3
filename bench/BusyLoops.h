#pragma once

// A loaded machine for the sound benchmarks' busy mode (four processes per
// core that only spin, as a build beside the program would keep the cores),
// and what the kernel says of a thread's scheduling, so a benchmark can tell
// whether the sound thread got the priority it asked for.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bench {

// Spins perCore processes per processor from construction to destruction.
// Processes rather than threads: the kernel then shares the cores between
// them and the benchmark as between a build's compilers and a program.
class BusyLoops
{
public:
    explicit BusyLoops(int perCore = 4)
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores * unsigned(perCore); ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (child > 0)
                m_children.push_back(child);
        }
    }
    ~BusyLoops()
    {
        for (pid_t child : m_children)
            ::kill(child, SIGKILL);
        for (pid_t child : m_children)
            ::waitpid(child, nullptr, 0);
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

    int count() const { return int(m_children.size()); }

private:
    std::vector<pid_t> m_children;
};

// One thread's scheduling as the kernel reports it in its stat file: the
// policy ("SCHED_FIFO", "SCHED_RR", "SCHED_OTHER", ...), its real-time
// priority (0 for ordinary threads) and its nice value.
struct ThreadScheduling
{
    int tid = 0;
    QString name;
    QString policy;
    int rtPriority = 0;
    int nice = 0;
};

inline QString schedulingPolicyName(int policy)
{
    switch (policy) {
    case 0: return QStringLiteral("SCHED_OTHER");
    case 1: return QStringLiteral("SCHED_FIFO");
    case 2: return QStringLiteral("SCHED_RR");
    case 3: return QStringLiteral("SCHED_BATCH");
    case 5: return QStringLiteral("SCHED_IDLE");
    case 6: return QStringLiteral("SCHED_DEADLINE");
    default: return QStringLiteral("policy %1").arg(policy);
    }
}

// Every thread of a process (pid 0: this one), from /proc/PID/task/*/stat.
inline std::vector<ThreadScheduling> threadScheduling(pid_t pid = 0)
{
    std::vector<ThreadScheduling> threads;
    const QString base = pid == 0 ? QStringLiteral("/proc/self/task")
                                  : QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList tids = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& tid : tids) {
        QFile stat(base + '/' + tid + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The name is in parentheses and may hold spaces; the fields after
        // the last ')' are counted from the state, field 3.
        const int open = text.indexOf('(');
        const int close = text.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        // nice is field 19, rt_priority 40 and policy 41 (1-based, whole line).
        if (fields.size() < 39)
            continue;
        ThreadScheduling t;
        t.tid = tid.toInt();
        t.name = QString::fromUtf8(text.mid(open + 1, close - open - 1));
        t.nice = fields.at(19 - 3).toInt();
        t.rtPriority = fields.at(40 - 3).toInt();
        t.policy = schedulingPolicyName(fields.at(41 - 3).toInt());
        threads.push_back(t);
    }
    return threads;
}

} // namespace bench
