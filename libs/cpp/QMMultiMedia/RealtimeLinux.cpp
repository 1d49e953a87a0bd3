// Raising a sound thread's scheduling on Linux: its own call, RealtimeKit
// over the system bus, a nice value.
#include "RealtimeLinux.h"

#include "SoundTrace.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace QMMultiMedia {

namespace {

const QString kService = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString kPath = QStringLiteral("/org/freedesktop/RealtimeKit1");
const QString kInterface = QStringLiteral("org.freedesktop.RealtimeKit1");

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString policyName(int policy)
{
    switch (policy & ~SCHED_RESET_ON_FORK) {
    case SCHED_FIFO:
        return QStringLiteral("SCHED_FIFO");
    case SCHED_RR:
        return QStringLiteral("SCHED_RR");
    default:
        return QStringLiteral("policy %1").arg(policy);
    }
}

// The calling thread's real-time policy and priority as the kernel now has
// them, or empty when it is not real-time.
QString currentRealtime()
{
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0)
        return QString();
    policy &= ~SCHED_RESET_ON_FORK;
    if (policy != SCHED_FIFO && policy != SCHED_RR)
        return QString();
    return QStringLiteral("%1 %2").arg(policyName(policy)).arg(param.sched_priority);
}

// RealtimeKit, on a connection of the asking thread's own (the process may
// have none to the system bus, and nothing else here needs one).
class RealtimeKit
{
public:
    explicit RealtimeKit(pid_t tid)
        : m_name(QStringLiteral("strumvale-realtime-%1").arg(tid))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_name))
    {
    }
    ~RealtimeKit() { QDBusConnection::disconnectFromBus(m_name); }

    bool connected() const { return m_bus.isConnected(); }
    QString busError() const
    {
        const QString why = m_bus.lastError().message();
        return why.isEmpty() ? QStringLiteral("no system bus") : why;
    }

    // A property of the service; false, with why, when it cannot be read.
    bool property(const QString& name, QVariant* value, QString* why)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                           QStringLiteral("Get"));
        call << kInterface << name;
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, RealtimeLinux::kBusTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            *why = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
            return false;
        }
        *value = reply.arguments().first().value<QDBusVariant>().variant();
        return true;
    }

    // One of the service's calls for thread tid of this process; older
    // services know only the form without the process.
    bool ask(const QString& method, pid_t tid, const QVariant& level, QString* why)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method + QStringLiteral("WithPID"));
        call << QVariant::fromValue(quint64(::getpid())) << QVariant::fromValue(quint64(tid)) << level;
        QDBusMessage reply = m_bus.call(call, QDBus::Block, RealtimeLinux::kBusTimeoutMs);
        if (reply.type() == QDBusMessage::ErrorMessage
            && reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) {
            QDBusMessage older = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
            older << QVariant::fromValue(quint64(tid)) << level;
            reply = m_bus.call(older, QDBus::Block, RealtimeLinux::kBusTimeoutMs);
        }
        if (reply.type() == QDBusMessage::ReplyMessage)
            return true;
        *why = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return false;
    }

private:
    QString m_name;
    QDBusConnection m_bus;
};

} // namespace

pid_t RealtimeLinux::threadId() { return pid_t(::syscall(SYS_gettid)); }

RealtimeLinux::Outcome RealtimeLinux::raiseThisThread(const QString& who)
{
    Outcome outcome;
    QStringList refusals;
    const pid_t tid = threadId();

    // The thread's own call: what a user allowed real time (RLIMIT_RTPRIO,
    // or the capability to ignore it) gets without asking anyone. The
    // priority is the lowest, within any limit; children do not inherit it.
    {
        sched_param param{};
        param.sched_priority = kPriority;
        const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK, &param);
        if (error == 0) {
            outcome = {Grant::Realtime, QStringLiteral("its own %1").arg(currentRealtime())};
        } else {
            rlimit limit{};
            getrlimit(RLIMIT_RTPRIO, &limit);
            refusals << QStringLiteral("own real time: %1 (RLIMIT_RTPRIO %2)")
                            .arg(errnoText(error))
                            .arg(limit.rlim_cur == RLIM_INFINITY ? QStringLiteral("unlimited")
                                                                 : QString::number(qulonglong(limit.rlim_cur)));
        }
    }

    if (outcome.grant == Grant::Ordinary) {
        RealtimeKit kit(tid);
        if (!kit.connected()) {
            refusals << QStringLiteral("RealtimeKit: %1").arg(kit.busError());
        } else {
            QVariant value;
            QString why;
            // RealtimeKit grants only up to its highest priority, and only to
            // a process that a thread spinning in real time cannot hold for
            // longer than its limit (RLIMIT_RTTIME, which the kernel enforces
            // by signal): that limit is set first.
            int maxPriority = -1;
            qint64 rttimeMax = -1;
            if (kit.property(QStringLiteral("MaxRealtimePriority"), &value, &why))
                maxPriority = value.toInt();
            if (maxPriority >= 0 && kit.property(QStringLiteral("RTTimeUSecMax"), &value, &why))
                rttimeMax = value.toLongLong();
            if (maxPriority < 0 || rttimeMax < 0) {
                refusals << QStringLiteral("RealtimeKit: %1").arg(why);
            } else if (maxPriority < 1) {
                refusals << QStringLiteral("RealtimeKit: it grants no real-time priority");
            } else {
                rlimit limit{};
                getrlimit(RLIMIT_RTTIME, &limit);
                if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > rlim_t(rttimeMax))
                    limit.rlim_max = rlim_t(rttimeMax);
                limit.rlim_cur = limit.rlim_max;
                if (setrlimit(RLIMIT_RTTIME, &limit) != 0) {
                    refusals << QStringLiteral("RealtimeKit: RLIMIT_RTTIME cannot be set (%1)").arg(errnoText(errno));
                } else if (kit.ask(QStringLiteral("MakeThreadRealtime"), tid,
                                   QVariant::fromValue(quint32(std::min(kPriority, maxPriority))), &why)) {
                    const QString now = currentRealtime();
                    if (!now.isEmpty())
                        outcome = {Grant::Realtime, QStringLiteral("RealtimeKit's %1").arg(now)};
                    else
                        refusals << QStringLiteral("RealtimeKit granted real time, yet the thread is not");
                } else {
                    refusals << QStringLiteral("RealtimeKit real time: %1").arg(why);
                }
            }
            if (outcome.grant == Grant::Ordinary) {
                // Not real time: at least before the ordinary threads that
                // share the processors, as far as RealtimeKit allows.
                int nice = kNice;
                if (kit.property(QStringLiteral("MinNiceLevel"), &value, &why))
                    nice = std::max(nice, value.toInt());
                if (nice < 0 && kit.ask(QStringLiteral("MakeThreadHighPriority"), tid, QVariant::fromValue(qint32(nice)), &why)) {
                    outcome = {Grant::HighPriority, QStringLiteral("RealtimeKit's nice %1").arg(getpriority(PRIO_PROCESS, id_t(tid)))};
                } else if (nice < 0) {
                    refusals << QStringLiteral("RealtimeKit high priority: %1").arg(why);
                }
            }
        }
    }

    if (outcome.grant == Grant::Ordinary) {
        // A nice value of the thread's own, within RLIMIT_NICE.
        if (setpriority(PRIO_PROCESS, id_t(tid), kNice) == 0)
            outcome = {Grant::HighPriority, QStringLiteral("its own nice %1").arg(kNice)};
        else
            refusals << QStringLiteral("own nice %1: %2").arg(kNice).arg(errnoText(errno));
    }

    if (outcome.grant == Grant::Ordinary) {
        outcome.how = refusals.join(QStringLiteral("; "));
        qCInfo(lcSoundDevice, "Sound: the %s thread runs at ordinary priority (%s)", qPrintable(who),
               qPrintable(outcome.how));
    } else {
        qCInfo(lcSoundDevice, "Sound: the %s thread runs %s, with %s", qPrintable(who),
               outcome.grant == Grant::Realtime ? "in real time" : "at high priority", qPrintable(outcome.how));
    }
    return outcome;
}

} // namespace QMMultiMedia
