#pragma once

// Answers the next modal dialog from the event loop, the way a person would,
// so that tests can run code that calls exec().

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Runs `action` on the next visible modal widget other than `previous`, then
// stops; gives up quietly after `timeoutMs`, and the test fails on what it
// expected to see. A caller that may see no dialog at all deletes the
// returned timer when done, so that it cannot answer a later dialog.
inline QPointer<QTimer> whenModal(std::function<void(QWidget*)> action, QWidget* previous = nullptr, int timeoutMs = 5000)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, action, previous, timeoutMs]() {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal != previous && modal->isVisible();
        if (!found && elapsed->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (found)
            action(modal);
    });
    timer->start();
    return timer;
}

// The longest the event loop stood still while `act` ran (answering its
// dialogs) and for 50 ms after: the largest gap of a 10 ms timer.
inline qint64 longestStallDuring(const std::function<void()>& act)
{
    QElapsedTimer sinceTick;
    sinceTick.start();
    qint64 longestGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestGap = qMax(longestGap, sinceTick.restart()); });
    ticker.start(10);
    act();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 50)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return longestGap;
}
