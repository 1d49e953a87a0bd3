// How long the GUI thread of a real window is held up by a press, as a
// user's mouse delivers it. Linked into a program's own main (nothing in it
// changes): it starts itself with the application, prints the screen
// position of the widget to press once the window is on screen, and a
// script clicks there through the window system (bench/run-press-stall.sh).
//
// A 1 ms timer beats on the GUI thread throughout; the longest gap between
// two beats in the 300 ms from a press (its release and repaint included)
// is that press's stall. Every event the application delivers meanwhile is noted with the
// time it began, so the worst press shows what took the time.
//
// PRESS_PROBE_TARGET: the object name of the widget to press, or a class
// name (default PlayButton); PRESS_PROBE_X, PRESS_PROBE_Y: where in it, as
// fractions of its size (default the middle); PRESS_PROBE_PRESSES: how many
// presses before the report (default 20); PRESS_PROBE_TARGET=none only
// reports the memory 5 s after start (a bare window's yardstick);
// PRESS_PROBE_TARGET=buttons only lists where the window's buttons are, for
// a benchmark that clicks them in the program itself (bench_WindowPress).
//
// Memory is reported 5 s after start and after the presses, as resident
// (RSS) and proportional (PSS, shared pages split among their users) size.

#include "ProcessFigures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

using bench::procField;

void printMemory(const char* when)
{
    std::printf("memory %s: RSS %.1f MiB, PSS %.1f MiB\n", when, procField("/proc/self/status", "VmRSS:") / 1024.0,
                procField("/proc/self/smaps_rollup", "Pss:") / 1024.0);
    std::fflush(stdout);
}

struct Noted
{
    qint64 ns;
    int type;
    QByteArray receiver;
};

struct Press
{
    qint64 ns;
    double stallMs = 0;
    // The GUI thread's own processor time in that longest gap: where it is
    // far below the gap, the thread was not held up by its work but kept
    // from running (a busy machine).
    double stallCpuMs = 0;
    // ... and the time it was ready to run but waited for a processor;
    // what is neither was spent waiting (a lock, the window system).
    double stallWaitMs = 0;
    double untilPaintedMs = 0;
    std::vector<Noted> events;
};

class PressProbe : public QObject
{
public:
    PressProbe()
        : m_target(qgetenv("PRESS_PROBE_TARGET"))
        , m_fx(qEnvironmentVariableIsSet("PRESS_PROBE_X") ? qgetenv("PRESS_PROBE_X").toDouble() : 0.5)
        , m_fy(qEnvironmentVariableIsSet("PRESS_PROBE_Y") ? qgetenv("PRESS_PROBE_Y").toDouble() : 0.5)
        , m_presses(qEnvironmentVariableIsSet("PRESS_PROBE_PRESSES") ? qgetenv("PRESS_PROBE_PRESSES").toInt() : 20)
    {
        if (m_target.isEmpty())
            m_target = "PlayButton";
        m_clock.start();
        qApp->installEventFilter(this);
        m_beat.setTimerType(Qt::PreciseTimer);
        m_beat.setInterval(1);
        QObject::connect(&m_beat, &QTimer::timeout, this, [this] { beat(); });
        m_beat.start();
        // The target is looked for once the window is up and the program's
        // own after-start work has had its time.
        QTimer::singleShot(3000, this, [this] { announce(); });
        QTimer::singleShot(5000, this, [this] {
            printMemory("5 s after start");
            if (m_target == "none")
                QCoreApplication::quit();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const qint64 now = m_clock.nsecsElapsed();
        const QEvent::Type type = event->type();
        if (type == QEvent::Timer && watched == &m_beat)
            return false;
        if (type == QEvent::MouseButtonPress && watched->isWindowType() && m_announced) {
            m_presses_seen.push_back(Press{now, 0, 0, 0, 0, {}});
            m_open = true;
            m_releaseSeen = false;
            m_paintSeen = false;
            m_lastBeat = now;
            m_lastCpu = threadCpuNs();
            m_lastReady = readyNs();
        }
        if (m_open) {
            Press& p = m_presses_seen.back();
            p.events.push_back(Noted{now, int(type), watched->metaObject()->className() + QByteArray(" ")
                                                          + watched->objectName().toLatin1()});
            // The repaint after the release ends the press (at the next
            // beat, once every widget of it is painted).
            if (type == QEvent::MouseButtonRelease)
                m_releaseSeen = true;
            if (type == QEvent::Paint && m_releaseSeen)
                m_paintSeen = true;
        }
        return false;
    }

private:
    static qint64 threadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
    }

    void beat()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        const qint64 ready = m_open ? readyNs() : 0;
        if (m_open) {
            Press& p = m_presses_seen.back();
            const double gap = double(now - m_lastBeat) / 1e6;
            if (gap > p.stallMs) {
                p.stallMs = gap;
                p.stallCpuMs = double(cpu - m_lastCpu) / 1e6;
                p.stallWaitMs = double(ready - m_lastReady) / 1e6;
            }
            p.events.push_back(Noted{now, -1, QByteArray("(beat)")});
            if (m_paintSeen && p.untilPaintedMs == 0)
                p.untilPaintedMs = double(now - p.ns) / 1e6;
            // A press is watched for 300 ms: the release, the repaint and
            // whatever the press set going.
            if (now - p.ns > 300000000LL) {
                m_open = false;
                if (int(m_presses_seen.size()) == m_presses)
                    QTimer::singleShot(200, this, [this] { report(); });
            }
        }
        m_lastBeat = now;
        m_lastCpu = cpu;
        m_lastReady = ready;
    }

    // Time this thread has spent ready to run, waiting for a processor.
    static qint64 readyNs()
    {
        QFile f(QStringLiteral("/proc/thread-self/schedstat"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return f.readAll().split(' ').value(1).toLongLong();
    }

    QWidget* find() const
    {
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->isVisible())
                continue;
            if (w->objectName().toLatin1() == m_target || m_target == w->metaObject()->className())
                return w;
        }
        return nullptr;
    }

    // Every visible button: its middle in its window (from the window's
    // top-left corner inside the frame), its object name and its text, after
    // the window's size; then the program ends.
    void listButtons()
    {
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !window)
                window = w;
        }
        if (!window) {
            std::printf("no visible window\n");
            std::fflush(stdout);
            QCoreApplication::exit(2);
            return;
        }
        std::printf("window %d %d\n", window->width(), window->height());
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!b->isVisible())
                continue;
            const QPoint at = b->mapTo(window, QPoint(b->width() / 2, b->height() / 2));
            std::printf("button %d %d %s %s\n", at.x(), at.y(), qPrintable(b->objectName()), qPrintable(b->text()));
        }
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    void announce()
    {
        if (m_target == "none")
            return;
        if (m_target == "buttons") {
            listButtons();
            return;
        }
        QWidget* w = find();
        if (!w) {
            std::printf("no visible %s\n", m_target.constData());
            std::fflush(stdout);
            QCoreApplication::exit(2);
            return;
        }
        const QPoint at = w->mapToGlobal(QPoint(int(w->width() * m_fx), int(w->height() * m_fy)));
        m_announced = true;
        // The widget's place too, for a run that presses along a row.
        const QPoint origin = w->mapToGlobal(QPoint(0, 0));
        std::printf("target %d %d %d %d %d %d\n", at.x(), at.y(), origin.x(), origin.y(), w->width(),
                    w->height());
        std::fflush(stdout);
    }

    void report()
    {
        std::vector<double> stalls, busy, waited;
        for (const Press& p : m_presses_seen) {
            stalls.push_back(p.stallMs);
            busy.push_back(p.stallCpuMs);
            waited.push_back(p.stallWaitMs);
        }
        std::vector<double> sorted = stalls;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        std::printf("presses %zu; GUI thread stall per press (ms): median %.2f, max %.2f; all:", n,
                    sorted[n / 2], sorted.back());
        for (double s : stalls)
            std::printf(" %.1f", s);
        std::printf("\nthe GUI thread's own processor time in each of those gaps (ms):");
        for (double b : busy)
            std::printf(" %.1f", b);
        std::sort(busy.begin(), busy.end());
        std::printf("\n  median %.2f, max %.2f\n", busy[n / 2], busy.back());
        std::printf("its time ready to run but without a processor in those gaps (ms):");
        for (double w : waited)
            std::printf(" %.1f", w);
        std::printf("\n");
        // The worst press, event by event: each line's time runs until the
        // next line's event began; "(beat)" lines are the probe's own timer,
        // so a long line between two of them is where the thread was held.
        const auto worst = std::max_element(m_presses_seen.begin(), m_presses_seen.end(),
                                            [](const Press& a, const Press& b) { return a.stallMs < b.stallMs; });
        std::printf("worst press, %.2f ms stall (%.2f ms of it the thread's own work), repainted after %.2f ms; "
                    "events from the press:\n",
                    worst->stallMs, worst->stallCpuMs, worst->untilPaintedMs);
        for (size_t i = 0; i < worst->events.size(); ++i) {
            const Noted& e = worst->events[i];
            const qint64 next = i + 1 < worst->events.size() ? worst->events[i + 1].ns : e.ns;
            std::printf("  +%7.2f ms %6.2f ms  type %3d  %s\n", double(e.ns - worst->ns) / 1e6,
                        double(next - e.ns) / 1e6, e.type, e.receiver.constData());
        }
        std::fflush(stdout);
        // Sounds still ringing are part of what the presses keep.
        QTimer::singleShot(1000, this, [] {
            printMemory("after the presses");
            QCoreApplication::quit();
        });
    }

    QByteArray m_target;
    double m_fx, m_fy;
    int m_presses;
    QElapsedTimer m_clock;
    QTimer m_beat;
    qint64 m_lastBeat = 0;
    qint64 m_lastCpu = 0;
    qint64 m_lastReady = 0;
    bool m_announced = false;
    bool m_open = false;
    bool m_releaseSeen = false;
    bool m_paintSeen = false;
    std::vector<Press> m_presses_seen;
};

void startPressProbe() { new PressProbe; }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startPressProbe)
