#pragma once

// Reports how long after the process started a window's first frame was
// complete (the window and every child painted), then ends the program. The
// application's start-up build, the gallery's timed opening and the
// benchmarks' bare window share it, so that they all measure the same moment.
// Header-only, so that the bare window's yardstick links nothing but Qt.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace QMWidgets {

class StartupProbe : public QObject
{
public:
    // Watches from the application, not the window: the application's
    // filters see the window's first paint before the window's own filters
    // do, so the reply queued here runs before any work the program itself
    // defers until after that paint.
    explicit StartupProbe(QObject* window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // The window and all its children are painted and the frame is
            // handed to the window system before a queued call runs.
            QTimer::singleShot(0, qApp, [] {
                std::printf("%.1f ms\n", millisecondsSinceProcessStart());
                // The processor time spent so far: on a busy machine the
                // wall time above mostly measures waiting for a processor.
                std::printf("cpu %.1f ms\n", processorMilliseconds());
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    // Counted from the moment the caller put in STARTUP_T0_NS (nanoseconds of
    // the real-time clock, taken just before starting this program), so
    // loading the libraries is part of the figure. Without it, from the
    // kernel's start time of this process, which has only the kernel tick's
    // resolution and is off where the boot clock is not the kernel's own.
    static double millisecondsSinceProcessStart()
    {
        const QByteArray t0 = qgetenv("STARTUP_T0_NS");
        if (!t0.isEmpty()) {
            timespec now {};
            clock_gettime(CLOCK_REALTIME, &now);
            const double nowNs = double(now.tv_sec) * 1e9 + double(now.tv_nsec);
            return (nowNs - t0.toDouble()) / 1e6;
        }
        QFile stat("/proc/self/stat");
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QList<QByteArray> fields = stat.readAll().split(' ');
        const double startTicks = fields.value(21).toDouble();
        timespec now {};
        clock_gettime(CLOCK_BOOTTIME, &now);
        const double nowSeconds = now.tv_sec + now.tv_nsec / 1e9;
        return (nowSeconds - startTicks / double(sysconf(_SC_CLK_TCK))) * 1000.0;
    }

    static double processorMilliseconds()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
               + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    }

    QObject* m_window;
    bool m_done = false;
};

} // namespace QMWidgets
