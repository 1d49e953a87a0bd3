#pragma once

#include <QObject>

// Desktop-shell services. The display scale factor is what screen grabs
// multiply the screen geometry by.
class Os : public QObject
{
    Q_OBJECT
public:
    // Qt already reports logical pixels here, so no extra scaling applies.
    static double scaleFactor();
};
