#include "PictureMemoryRelease.h"

#include <QCoreApplication>
#include <QPixmapCache>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace QMWidgets {

namespace {

bool g_trimPending = false;

void returnFreeMemory()
{
    g_trimPending = false;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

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
        QTimer::singleShot(0, app, returnFreeMemory);
    } else {
        returnFreeMemory();
    }
}

} // namespace QMWidgets
