#pragma once

#include <QObject>

#include <functional>

namespace QMWidgets {

// Runs a job once, in the event-loop turn after a window's first paint:
// work the first frame does not need then costs nothing before it.
class FirstPaintHook : public QObject
{
    Q_OBJECT
public:
    // The hook is a child of the window and goes away once the job has run.
    static void after(QObject* window, std::function<void()> job);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstPaintHook(QObject* window, std::function<void()> job);

    std::function<void()> m_job;
    bool m_painted = false;
};

} // namespace QMWidgets
