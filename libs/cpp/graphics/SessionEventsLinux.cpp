/*
 * Turns the login manager's sleep signal and Qt's commitDataRequest into Windows-style messages.
 * The constructor makes both connections, each slot picks a message and its wParam, and deliver()
 * adds time and cursor position and hands the message over within the same call.
 */
#include "SessionEventsLinux.h"

#include "Os.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QGuiApplication>

namespace {

void deliver(quint32 message, quintptr wParam)
{
    MSG msg;
    msg.message = message;
    msg.wParam = wParam;
    // The millisecond count is cut to 32 bits, so it wraps about every 49.7 days.
    msg.time = quint32(QDeadlineTimer::current().deadline());
    const QPoint cursor = QCursor::pos();
    msg.pt.x = cursor.x();
    msg.pt.y = cursor.y();
    Os::handleNativeMessage(&msg);
}

} // namespace

SessionEventsLinux::SessionEventsLinux(QObject* parent)
    : QObject(parent)
{
    // Subscribing by the login manager's name means another program on the
    // bus cannot fake a sleep by sending the same signal.
    m_watchesSleep = QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(prepareForSleep(bool)));
    // The application object must exist before this one; otherwise sessionEnding() is never
    // connected.
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &SessionEventsLinux::sessionEnding);
}

void SessionEventsLinux::prepareForSleep(bool start)
{
    deliver(WM_POWERBROADCAST, start ? PBT_APMSUSPEND : PBT_APMRESUMEAUTOMATIC);
}

void SessionEventsLinux::sessionEnding()
{
    deliver(WM_ENDSESSION, 1);
}
