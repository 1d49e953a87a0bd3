/*
 * Holds a job back until a window has painted once, by filtering the window's events and then
 * queuing a zero timer.
 */
#include "FirstPaintHook.h"

#include <QEvent>
#include <QTimer>

namespace QMWidgets {

void FirstPaintHook::after(QObject* window, std::function<void()> job)
{
    if (window && job)
        new FirstPaintHook(window, std::move(job));
}

FirstPaintHook::FirstPaintHook(QObject* window, std::function<void()> job)
    : QObject(window)
    , m_job(std::move(job))
{
    window->installEventFilter(this);
}

bool FirstPaintHook::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_painted) {
        m_painted = true;
        watched->removeEventFilter(this);
        // After the paint has reached the screen, not inside it.
        QTimer::singleShot(0, this, [this] {
            m_job();
            deleteLater();
        });
    }
    // Returning false lets the paint event go on to the window, which still draws itself.
    return false;
}

} // namespace QMWidgets
