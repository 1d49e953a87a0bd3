#pragma once

#include <QEventLoop>
#include <QObject>

namespace MTools {

// Waits without blocking the event loop: events, timers and painting go on
// while the caller waits.
class Delay : public QObject
{
    Q_OBJECT

public:
    Delay();

    // Returns the nested loop's exit code (0) after msecs milliseconds;
    // negative times count as 0.
    int wait(int msecs);

private slots:
    void slotUnblock();

private:
    QEventLoop loop;
};

} // namespace MTools
