#pragma once

#include <QObject>

namespace QMViewer {

// Gives the memory of a closed window's pictures back. Qt keeps every
// picture read through QPixmap's file constructor, and every picture a style
// sheet names, in one process-wide cache of up to 10 MB; and the C library
// keeps freed blocks of a few megabytes, a decoded picture's size, for
// reuse rather than returning them. A window of large pictures left both
// full after it had closed. Whatever else the cache held is read again the
// next time it is drawn.
class PictureMemoryRelease : public QObject
{
public:
    // When owner is destroyed, empties the cache, and once the window has
    // gone altogether (in the next turn of the event loop) asks the C
    // library to return what is free.
    static void attach(QObject* owner);
    // Asks the C library to return its free blocks to the system now. Safe
    // on any thread; a worker thread keeps the walk through the arenas off
    // the window's.
    static void returnFreeMemory();
    ~PictureMemoryRelease() override;

private:
    explicit PictureMemoryRelease(QObject* owner);
};

} // namespace QMViewer
