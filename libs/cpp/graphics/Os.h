#pragma once

#include <QObject>
#include <QString>

#ifdef Q_OS_LINUX
#include "NativeMessageLinux.h"
#endif

class QWidget;

// Session and power notifications as Qt signals, and a few desktop-shell
// helpers. The signals flow only while a host has created the singleton and
// hands it every native message (on Linux: installs SessionEventsLinux); the
// library itself installs nothing.
class Os : public QObject
{
    Q_OBJECT
public:
    ~Os() override;

    // Created on the first call; deleting it lets a later call start afresh.
    static Os* instance();

    // Reads a MSG record and may emit one signal. Always false, so the
    // message goes on to its normal handling.
    static bool handleNativeMessage(void* message);

    // Shows the file selected in the desktop's file manager, or opens its
    // folder when the file manager does not answer.
    static bool revealInExplorer(const QString& path);

    // Device pixels per logical pixel on the primary screen (2.0 at 200 %,
    // also under QT_SCALE_FACTOR): what a logical position is multiplied by
    // to find its place in a picture grabbed off that screen. 1.0 without
    // a screen.
    static double scaleFactor();

    // The name a library file has on the original platform: ".dll" is
    // appended whatever the name holds, so callers get one fixed rule.
    static QString libraryFileName(const QString& name);

    // Whether this user's desktop session starts the program when it opens.
    static bool isAutoStartEnabled();
    // Empty when the entry was written (or removed), else why not, in words
    // a user can read after "could not be changed: ".
    static QString setAutoStart(bool on);

    // Makes the widget a splash-screen window, keeping its window hints.
    static void setSplashScreenType(QWidget* widget);

signals:
    void atSwitchToStandBy();
    void atWakeUpFromStandBy();
    void atUserLogout();

private:
    Os();
    void handle(quint32 message, quintptr wParam);

    bool m_suspended = false;
};
