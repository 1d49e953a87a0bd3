/*
 * Measures what components cost, in time to the first frame or in memory kept after closing. Both
 * measurements apply the style sheets first and open windows through the gallery's own path, so
 * the figures include what a user of the gallery would load. The timing run hands its window to a
 * probe and enters the main event loop; the memory run stays in short nested loops, opening and
 * closing each component twice and reading the process's memory around it.
 */
#include "GalleryMeasure.h"

#include "GalleryEntry.h"
#include "GalleryHost.h"

#include <QMWidgets/App.h>
#include <QMWidgets/FirstPaintHook.h>
#include <QMWidgets/StartupProbe.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

namespace Gallery {

namespace {

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes come to 100
// MiB. Gives -1 when the file cannot be opened.
double residentMiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the program still holds on its heap, apart from what the allocator
// keeps for reuse: tells memory a component keeps from memory the allocator
// has not yet handed back to the system.
double heapInUseMiB()
{
    // Large blocks are mapped on their own and missing from uordblks, so hblkhd has to be added
    // for them to count.
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Waits without blocking: paints, timers and posted events go on being handled meanwhile.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Until the window's first frame has been handed to the window system, or
// ten seconds at most.
bool waitForFirstFrame(QWidget* window)
{
    QEventLoop loop;
    bool painted = false;
    QMWidgets::FirstPaintHook::after(window, [&] {
        painted = true;
        loop.quit();
    });
    // The loop is the timer's context, so a timer still pending when the frame comes first goes
    // away with the loop.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return painted;
}

} // namespace

// An empty id times the chooser. Returns 2 when there is no window to time, otherwise the exit
// code of the event loop.
int measureFirstFrame(const QString& id)
{
    applyStyleSheets();
    QWidget* window = nullptr;
    if (id.isEmpty()) {
        window = createChooser();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        if (auto* app = QMWidgets::App::instance())
            app->setMainWidget(window);
    } else {
        bool known = false;
        window = openWindow(id, &known);
        if (!window) {
            QTextStream(stderr) << "\"" << id << "\" opens no window of its own to time.\n";
            return 2;
        }
    }
    // Lives on the stack until exec returns, so it is there for as long as the window is handling
    // events.
    QMWidgets::StartupProbe probe(window);
    return qApp->exec();
}

int measureMemory(QStringList ids, double limitMiB)
{
    applyStyleSheets();
    if (ids.isEmpty())
        for (const Entry& entry : entries())
            if (entry.unattended)
                ids << entry.id;

    QWidget* chooser = createChooser();
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->show();
    // Set before any component opens, because openWindow makes its window the main widget when
    // there is none yet.
    if (auto* app = QMWidgets::App::instance())
        app->setMainWidget(chooser);
    // Lets the chooser finish its own start, so that its memory is in the starting figure and not
    // charged to the first component.
    waitForFirstFrame(chooser);
    runEventsFor(300);

    QTextStream out(stdout);
    out << "resident and heap memory in MiB: before opening, after closing, kept\n";
    const double start = residentMiB();
    double worstSecond = 0;
    QString worstId;
    // The first opening also fills caches and loads what later openings share; only growth that
    // comes back on the second pass counts against the limit.
    for (int pass = 1; pass <= 2; ++pass) {
        for (const QString& id : ids) {
            const double before = residentMiB();
            const double heapBefore = heapInUseMiB();
            // The window deletes itself on closing, so a guarded pointer is needed to tell below
            // whether it is still there. Entries that open no window are skipped.
            QPointer<QWidget> window = openWindow(id);
            if (!window)
                continue;
            waitForFirstFrame(window);
            // Work a component defers until after its first frame belongs
            // to its opening too.
            runEventsFor(400);
            window->close();
            // Closing may leave the object alive with its deletion only posted; deleting it here
            // makes sure it is gone before memory is read.
            if (window)
                delete window;
            // Objects the component handed to deleteLater are freed now, or they would be counted
            // as kept.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            runEventsFor(200);
            const double after = residentMiB();
            const double heapAfter = heapInUseMiB();
            out << QString("pass %1 %2 resident %3 -> %4 kept %5, heap %6 -> %7 kept %8\n")
                       .arg(pass)
                       .arg(id, -20)
                       .arg(before, 0, 'f', 1)
                       .arg(after, 0, 'f', 1)
                       .arg(after - before, 5, 'f', 1)
                       .arg(heapBefore, 0, 'f', 1)
                       .arg(heapAfter, 0, 'f', 1)
                       .arg(heapAfter - heapBefore, 5, 'f', 1);
            out.flush();
            // Starting from 0, a component that ends with less memory than before is never the
            // worst; if none grew, the summary says "none".
            if (pass == 2 && after - before > worstSecond) {
                worstSecond = after - before;
                worstId = id;
            }
        }
    }
    out << QString("%1 components opened and closed twice: resident %2 -> %3 MiB; "
                   "most kept on a second closing %4 MiB (%5)\n")
               .arg(ids.size())
               .arg(start, 0, 'f', 1)
               .arg(residentMiB(), 0, 'f', 1)
               .arg(worstSecond, 0, 'f', 1)
               .arg(worstId.isEmpty() ? QStringLiteral("none") : worstId);
    chooser->close();
    return worstSecond > limitMiB ? 1 : 0;
}

} // namespace Gallery
