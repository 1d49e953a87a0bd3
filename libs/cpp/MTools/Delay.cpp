#include "Delay.h"

#include <QTimer>

#include <algorithm>

namespace MTools {

Delay::Delay() = default;

int Delay::wait(int msecs)
{
    // A negative time would never start the timer and never end the wait.
    QTimer::singleShot(std::max(msecs, 0), this, SLOT(slotUnblock()));
    return loop.exec(QEventLoop::AllEvents);
}

void Delay::slotUnblock()
{
    loop.exit(0);
}

} // namespace MTools
