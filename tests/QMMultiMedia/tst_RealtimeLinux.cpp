// The thread that renders a sound device's frames runs before ordinary work
// as far as the machine allows: its own real-time scheduling where the
// process's limit allows it, else the desktop's RealtimeKit (real time
// within its highest priority, once the process's real-time CPU limit is
// set as RealtimeKit requires; else its high priority), else a nice value
// of its own; where everything refuses it plays on at ordinary priority.
// The log says which it got. Each case runs in a child process without the
// capability to raise itself, with its limits set for the case, and with a
// private bus where a stand-in RealtimeKit of the test's answers as told;
// the machine's own system bus is never asked.

#include <QMMultiMedia/AlsaOutput.h>
#include <QMMultiMedia/PulseAudioOutput.h>
#include <QMMultiMedia/RealtimeLinux.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <thread>

#include <linux/capability.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using QMMultiMedia::RealtimeLinux;

namespace {

const QString kService = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString kPath = QStringLiteral("/org/freedesktop/RealtimeKit1");

// A process's limit as /proc tells it ("Max realtime timeout"), hard
// column; -1 for unlimited or unknown.
qint64 hardLimit(qint64 pid, const QByteArray& name)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : limits.readAll().split('\n')) {
        if (!line.startsWith(name))
            continue;
        const QList<QByteArray> fields = line.mid(name.size()).simplified().split(' ');
        if (fields.size() < 2 || fields.at(1) == "unlimited")
            return -1;
        return fields.at(1).toLongLong();
    }
    return -1;
}

} // namespace

// Answers as RealtimeKit does, or refuses as told: it checks what the real
// one checks (the thread belongs to the process, the priority is within its
// highest, the process's real-time CPU limit is set within its own) and
// then sets the thread's scheduling itself.
class StandInRealtimeKit : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.RealtimeKit1")
    Q_PROPERTY(int MaxRealtimePriority READ maxRealtimePriority)
    Q_PROPERTY(int MinNiceLevel READ minNiceLevel)
    Q_PROPERTY(qlonglong RTTimeUSecMax READ rttimeUSecMax)
public:
    bool grantsRealtime = true;
    bool grantsHighPriority = true;
    int maxPriority = 20;
    int minNice = -15;
    qlonglong rttimeMax = 200000;
    QStringList calls;
    // Set when a grant could not be carried out by this user.
    bool couldNotApply = false;

    int maxRealtimePriority() const { return maxPriority; }
    int minNiceLevel() const { return minNice; }
    qlonglong rttimeUSecMax() const { return rttimeMax; }

public slots:
    void MakeThreadRealtimeWithPID(qulonglong pid, qulonglong tid, uint priority)
    {
        calls << QStringLiteral("realtime %1 %2 %3").arg(pid).arg(tid).arg(priority);
        if (!grantsRealtime || !belongs(pid, tid))
            return refuse();
        const qint64 rttime = hardLimit(qint64(pid), "Max realtime timeout");
        if (rttime < 0 || rttime > rttimeMax || int(priority) > maxPriority || priority < 1)
            return refuse();
        sched_param param{};
        param.sched_priority = int(priority);
        if (sched_setscheduler(pid_t(tid), SCHED_RR | SCHED_RESET_ON_FORK, &param) != 0) {
            couldNotApply = true;
            return refuse();
        }
    }
    void MakeThreadHighPriorityWithPID(qulonglong pid, qulonglong tid, int nice)
    {
        calls << QStringLiteral("high %1 %2 %3").arg(pid).arg(tid).arg(nice);
        if (!grantsHighPriority || !belongs(pid, tid) || nice < minNice)
            return refuse();
        if (setpriority(PRIO_PROCESS, id_t(tid), nice) != 0) {
            couldNotApply = true;
            return refuse();
        }
    }

private:
    static bool belongs(qulonglong pid, qulonglong tid)
    {
        return QFile::exists(QStringLiteral("/proc/%1/task/%2").arg(pid).arg(tid));
    }
    void refuse() { sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Operation not permitted")); }
};

class tst_RealtimeLinux : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_bus;
    QString m_address;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed");
        // A session-style bus (anyone may own a name) at a socket of the
        // test's own, standing for the system bus.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                     QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("bus"))});
        QVERIFY(m_bus.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 10000);
        m_address = QString::fromLocal8Bit(m_bus.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());
    }

    void cleanupTestCase()
    {
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(3000);
        }
    }

    void renderingThreadIsRaised_data()
    {
        QTest::addColumn<QString>("device");     // "ALSA" or "PulseAudio"
        QTest::addColumn<int>("rtprio");         // the child's RLIMIT_RTPRIO
        QTest::addColumn<int>("niceLimit");      // its RLIMIT_NICE (20 - lowest nice)
        QTest::addColumn<QString>("kit");        // "grants", "refuses real time", "refuses", "absent", "no bus"
        QTest::addColumn<QString>("got");        // "real time", "high priority", "ordinary"
        QTest::addColumn<QString>("how");        // the start of what the log says it got
        QTest::addColumn<QString>("asked");      // the stand-in's calls, first words
        QTest::newRow("own limit allows real time")
            << "ALSA" << 10 << 0 << "grants" << "real time" << "its own SCHED_FIFO 1" << "";
        QTest::newRow("RealtimeKit grants real time")
            << "ALSA" << 0 << 0 << "grants" << "real time" << "RealtimeKit's SCHED_RR 1" << "realtime";
        QTest::newRow("RealtimeKit grants the PulseAudio thread real time")
            << "PulseAudio" << 0 << 0 << "grants" << "real time" << "RealtimeKit's SCHED_RR 1" << "realtime";
        QTest::newRow("RealtimeKit grants only high priority")
            << "ALSA" << 0 << 0 << "refuses real time" << "high priority" << "RealtimeKit's nice -11"
            << "realtime high";
        QTest::newRow("RealtimeKit refuses, own nice allowed")
            << "ALSA" << 0 << 31 << "refuses" << "high priority" << "its own nice -11" << "realtime high";
        QTest::newRow("RealtimeKit refuses, nothing else allowed")
            << "ALSA" << 0 << 0 << "refuses" << "ordinary" << "own real time: Operation not permitted"
            << "realtime high";
        QTest::newRow("no RealtimeKit on the bus")
            << "ALSA" << 0 << 0 << "absent" << "ordinary" << "own real time: Operation not permitted" << "";
        QTest::newRow("no system bus") << "ALSA" << 0 << 0 << "no bus" << "ordinary"
                                       << "own real time: Operation not permitted" << "";
    }

    void renderingThreadIsRaised()
    {
        QFETCH(QString, device);
        QFETCH(int, rtprio);
        QFETCH(int, niceLimit);
        QFETCH(QString, kit);
        QFETCH(QString, got);
        QFETCH(QString, how);
        QFETCH(QString, asked);
        if (device == "PulseAudio" && qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            QSKIP("no sound server of the run's own (PULSE_SERVER) to open a stream on");

        StandInRealtimeKit standIn;
        standIn.grantsRealtime = kit == "grants";
        standIn.grantsHighPriority = kit == "grants" || kit == "refuses real time";
        const QString connectionName = QStringLiteral("standin-%1").arg(QTest::currentDataTag());
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, connectionName);
        QVERIFY(bus.isConnected());
        if (kit != "absent" && kit != "no bus") {
            QVERIFY(bus.registerObject(kPath, &standIn,
                                       QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
            QVERIFY(bus.registerService(kService));
        }

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                   kit == "no bus" ? QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("nothing"))
                                   : m_address);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), device, QString::number(rtprio), QString::number(niceLimit)});
        QVERIFY(child.waitForStarted(5000));
        const qint64 pid = child.processId();
        // The stand-in answers on this thread while the child runs.
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 30000);
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(connectionName);
        if (out.startsWith(QStringLiteral("limits: ")))
            QSKIP(qPrintable(out.trimmed()));
        QVERIFY2(child.exitCode() == 0, qPrintable(out + err));
        if (standIn.couldNotApply)
            QSKIP("the stand-in cannot set another process's scheduling as this user");

        // What the child reports of the thread that rendered its frames.
        const QStringList report = out.section(QStringLiteral("rendered by "), 1).section('\n', 0, 0).split(' ');
        QVERIFY2(report.size() == 4, qPrintable(out + err));
        const QString tid = report.at(0);
        const QString policy = report.at(1);
        const int nice = report.at(3).toInt();
        if (got == "real time") {
            QVERIFY2(policy == "SCHED_FIFO" || policy == "SCHED_RR", qPrintable(out + err));
            QCOMPARE(report.at(2).toInt(), RealtimeLinux::kPriority);
        } else {
            QCOMPARE(policy, QStringLiteral("SCHED_OTHER"));
            QCOMPARE(nice, got == "high priority" ? RealtimeLinux::kNice : 0);
        }
        // The log names the device's thread and what it got.
        const QString line = QStringLiteral("Sound: the %1 thread runs %2")
                                 .arg(device, got == "ordinary" ? QStringLiteral("at ordinary priority (")
                                                                : got == "real time"
                                                                    ? QStringLiteral("in real time, with ")
                                                                    : QStringLiteral("at high priority, with "));
        QVERIFY2(err.contains(line + how), qPrintable(err));

        // RealtimeKit was asked for that very thread of that process, within
        // its limits, and only where the process could not raise it itself.
        QStringList kinds;
        for (const QString& call : qAsConst(standIn.calls)) {
            const QStringList words = call.split(' ');
            kinds << words.at(0);
            QCOMPARE(words.at(1).toLongLong(), pid);
            QCOMPARE(words.at(2), tid);
            if (words.at(0) == "realtime")
                QVERIFY(words.at(3).toInt() >= 1 && words.at(3).toInt() <= standIn.maxPriority);
            else
                QVERIFY(words.at(3).toInt() >= standIn.minNice && words.at(3).toInt() < 0);
        }
        QCOMPARE(kinds.join(' '), asked);
    }
};

namespace {

// A source that notes the thread rendering for it, and paces a device that
// takes frames as fast as they come (ALSA's null device).
class NotingSource : public QMMultiMedia::SampleBackend::Source
{
public:
    void render(qint16* out, int frames) override
    {
        std::fill(out, out + frames * 2, qint16(0));
        m_written += frames;
        // The device's own thread renders from then on (the first frames
        // of a stream let go may be rendered by the thread that lets it).
        m_tid = pid_t(::syscall(SYS_gettid));
        ++m_renders;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    qint64 writeFrame() const override { return m_written; }
    bool cutInWaiting() const override { return false; }
    qint64 rewindFor(qint64) override { return m_written; }
    void playingAt(qint64, qint64, bool) override {}

    std::atomic<pid_t> m_tid{0};
    std::atomic<int> m_renders{0};
    std::atomic<qint64> m_written{0};
};

// Without the capability that lets root ignore the limits: the limits the
// case sets are what the kernel goes by.
bool dropNiceCapability()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~(1u << CAP_SYS_NICE);
    data[0].permitted &= ~(1u << CAP_SYS_NICE);
    data[0].inheritable &= ~(1u << CAP_SYS_NICE);
    return syscall(SYS_capset, &header, data) == 0;
}

// Sets a limit to the case's value; a limit above the machine's hard limit
// cannot be had without a capability few have.
bool setLimit(int resource, int value)
{
    rlimit limit{};
    getrlimit(resource, &limit);
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < rlim_t(value)) {
        std::printf("limits: the machine's hard limit %s is %llu, below %d\n",
                    resource == RLIMIT_RTPRIO ? "RLIMIT_RTPRIO" : "RLIMIT_NICE", qulonglong(limit.rlim_max), value);
        return false;
    }
    limit.rlim_cur = limit.rlim_max = rlim_t(value);
    if (setrlimit(resource, &limit) != 0) {
        std::printf("the child's limits could not be set: %s\n", std::strerror(errno));
        return false;
    }
    return true;
}

bool hasNiceCapability()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    return syscall(SYS_capget, &header, data) == 0 && (data[0].effective & (1u << CAP_SYS_NICE));
}

int runChild(const QString& device, int rtprio, int niceLimit)
{
    rlimit rt{};
    getrlimit(RLIMIT_RTPRIO, &rt);
    if (rtprio > 0 && rt.rlim_max != RLIM_INFINITY && rt.rlim_max < rlim_t(rtprio) && hasNiceCapability()) {
        // Where the limit cannot be raised, the capability that lets a
        // process past it stands for a user allowed real time.
    } else {
        if (!dropNiceCapability()) {
            std::printf("the child's capabilities could not be set: %s\n", std::strerror(errno));
            return 1;
        }
        if (!setLimit(RLIMIT_RTPRIO, rtprio))
            return 1;
    }
    if (!setLimit(RLIMIT_NICE, niceLimit))
        return 1;
    NotingSource source;
    std::unique_ptr<QMMultiMedia::SampleBackend> output;
    if (device == "PulseAudio")
        output = std::make_unique<QMMultiMedia::PulseAudioOutput>(60);
    else
        output = std::make_unique<QMMultiMedia::AlsaOutput>(QStringLiteral("null"), 20);
    QString why;
    if (!output->start(&source, &why)) {
        std::printf("%s did not open: %s\n", qPrintable(device), qPrintable(why));
        return 1;
    }
    QElapsedTimer waited;
    waited.start();
    while (output->state() != QMMultiMedia::SampleBackend::State::Ready && waited.elapsed() < 10000)
        QTest::qWait(10);
    output->setActive(true);
    while (source.m_renders < 10 && waited.elapsed() < 10000)
        QTest::qWait(10);
    const pid_t tid = source.m_tid;
    if (tid == 0) {
        std::printf("%s rendered nothing\n", qPrintable(device));
        return 1;
    }
    const int policy = sched_getscheduler(tid) & ~SCHED_RESET_ON_FORK;
    sched_param param{};
    sched_getparam(tid, &param);
    errno = 0;
    const int niceValue = getpriority(PRIO_PROCESS, id_t(tid));
    output->stop();
    std::printf("rendered by %d %s %d %d\n", tid,
                policy == SCHED_FIFO ? "SCHED_FIFO" : policy == SCHED_RR ? "SCHED_RR" : "SCHED_OTHER",
                param.sched_priority, niceValue);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--child"))
        return runChild(args.at(2), args.at(3).toInt(), args.at(4).toInt());
    tst_RealtimeLinux test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RealtimeLinux.moc"
