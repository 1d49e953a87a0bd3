#include "../GalleryEntry.h"

#include <QMWidgets/ScreenLocker.h>

// The locker with its unlock button shown; unlocking destroys it, which is
// the only way its lock ends, so nobody is locked out.
namespace {

QWidget* screenLock()
{
    auto* locker = new QMWidgets::ScreenLocker;
    locker->showUnlockButton();
    QObject::connect(locker, &QMWidgets::ScreenLocker::unlocked, locker, [locker] {
        Gallery::status("unlocked()");
        locker->deleteLater();
    });
    return nullptr;
}

} // namespace

GALLERY_ENTRY("screen-lock", "Screen lock", screenLock, false);
