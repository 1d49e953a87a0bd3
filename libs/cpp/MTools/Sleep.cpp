/*
 * Blocks its caller until a single-shot timer quits a local event loop.
 */
#include "Sleep.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace MTools {

void sleep(int msecs)
{
    QEventLoop loop;
    QTimer::singleShot(std::max(msecs, 0), &loop, SLOT(quit()));
    loop.exec(QEventLoop::AllEvents);
}

} // namespace MTools
