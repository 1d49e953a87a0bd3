#include "Os.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
Os* theInstance = nullptr;
} // namespace

Os::Os() = default;

Os::~Os()
{
    if (theInstance == this)
        theInstance = nullptr;
}

Os* Os::instance()
{
    if (!theInstance)
        theInstance = new Os;
    return theInstance;
}

bool Os::handleNativeMessage(void* message)
{
    if (theInstance && message) {
        const auto* msg = static_cast<const MSG*>(message);
        theInstance->handle(msg->message, msg->wParam);
    }
    return false;
}

void Os::handle(quint32 message, quintptr wParam)
{
    if (message == WM_ENDSESSION) {
        // Even a cancelled log-off is the moment to save: the user may
        // well be gone by the time a second chance comes.
        emit atUserLogout();
        return;
    }
    if (message != WM_POWERBROADCAST)
        return;
    // Each sleep is announced once, however often the system repeats the
    // news; only the automatic resume, which every wake-up brings, ends it.
    if (wParam == PBT_APMSUSPEND && !m_suspended) {
        m_suspended = true;
        emit atSwitchToStandBy();
    } else if (wParam == PBT_APMRESUMEAUTOMATIC && m_suspended) {
        m_suspended = false;
        emit atWakeUpFromStandBy();
    }
}

double Os::scaleFactor()
{
    // A program without a GUI (a tool, a test of the helpers) has no screens.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 1.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QString Os::libraryFileName(const QString& name)
{
    return name + QLatin1String(".dll");
}

void Os::setSplashScreenType(QWidget* widget)
{
    if (widget)
        widget->setWindowFlags(widget->windowFlags() | Qt::SplashScreen);
}
