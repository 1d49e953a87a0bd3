#include "PictureMemoryRelease.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace QMViewer {

namespace {

bool g_trimPending = false;

void trimOnceClosed()
{
    g_trimPending = false;
    PictureMemoryRelease::returnFreeMemory();
}

} // namespace

void PictureMemoryRelease::returnFreeMemory()
{
    // Under AddressSanitizer glibc's heap holds nothing of ours, and its
    // arenas are set up by the first trim itself, which is not safe against a
    // second trim on another thread: there it is left alone.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

void PictureMemoryRelease::attach(QObject* owner)
{
    if (owner)
        new PictureMemoryRelease(owner);
}

PictureMemoryRelease::PictureMemoryRelease(QObject* owner)
    : QObject(owner)
{
}

PictureMemoryRelease::~PictureMemoryRelease()
{
    QPixmapCache::clear();
    // The window's other parts, and their pictures, go after this one; the
    // memory is free only once all have. Several windows closing at once
    // are trimmed once.
    if (g_trimPending)
        return;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        g_trimPending = true;
        QTimer::singleShot(0, app, trimOnceClosed);
    } else {
        trimOnceClosed();
    }
}

} // namespace QMViewer
