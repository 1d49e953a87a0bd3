/*
 * Ties a flush of QPixmapCache to an owner's lifetime through a child object that QObject deletes
 * with it.
 */
#include "PictureCacheRelease.h"

#include <QPixmapCache>

namespace QMWidgets {

void PictureCacheRelease::attach(QObject* owner)
{
    if (owner)
        new PictureCacheRelease(owner);
}

PictureCacheRelease::PictureCacheRelease(QObject* owner)
    : QObject(owner)
{
}

PictureCacheRelease::~PictureCacheRelease() { QPixmapCache::clear(); }

} // namespace QMWidgets
