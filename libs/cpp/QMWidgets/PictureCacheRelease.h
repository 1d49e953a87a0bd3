#pragma once

#include <QObject>

namespace QMWidgets {

// Empties Qt's picture cache when a window goes. Qt keeps every picture read
// through QPixmap's file constructor, and every picture a style sheet names,
// in one process-wide cache of up to 10 MB; a window of large pictures left
// it full after it had closed. Whatever else the cache held is read again
// the next time it is drawn.
class PictureCacheRelease : public QObject
{
public:
    // Empties the cache when owner is destroyed.
    static void attach(QObject* owner);
    ~PictureCacheRelease() override;

private:
    explicit PictureCacheRelease(QObject* owner);
};

} // namespace QMWidgets
