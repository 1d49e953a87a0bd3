#pragma once

// The Windows version the contact mail names. This build runs on Linux, where
// no Windows version exists; the codes are the ones Windows builds report.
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

// The running Windows version's code; NoWindows here.
int windowsVersion();

} // namespace OsVersion
} // namespace QMWidgets
