#pragma once

#include <QString>

// The operating system the contact mail names. The codes are the Windows
// versions the mail's format was made for; on this platform the running
// system describes itself.
namespace QMWidgets {
namespace OsVersion {

enum WindowsVersionCode : int {
    NoWindows = 0x0000,
    Windows2000 = 0x0020,
    WindowsXP = 0x0030,
    Windows2003 = 0x0040,
    WindowsVista = 0x0080,
    Windows7 = 0x0090,
    Windows8 = 0x00a0,
    Windows8_1 = 0x00b0,
};

// The running system, as "Linux 6.1": its kernel's name and the major and
// minor numbers of its version.
QString systemVersionText();

// The same from what QSysInfo reports: kernelType() ("linux") and
// kernelVersion() ("6.1.0-18-amd64").
QString systemVersionText(const QString& kernelType, const QString& kernelVersion);

} // namespace OsVersion
} // namespace QMWidgets
