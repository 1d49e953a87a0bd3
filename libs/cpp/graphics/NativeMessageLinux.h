#pragma once

// The window-message record and codes that Os::handleNativeMessage reads.
// Linux has no such messages: SessionEventsLinux (or a test) fills a record
// from the session and power events that do exist here and hands it over, so
// the handler keeps one path for every platform.

#include <QtGlobal>

struct MSG
{
    void* hwnd = nullptr;
    quint32 message = 0;
    quintptr wParam = 0;
    qintptr lParam = 0;
    // Milliseconds on a monotonic clock, as the event arrived.
    quint32 time = 0;
    struct
    {
        qint32 x = 0;
        qint32 y = 0;
    } pt;
};

// The session is ending (wParam is non-zero when it really ends).
constexpr quint32 WM_ENDSESSION = 0x0016;
// A power event; wParam says which.
constexpr quint32 WM_POWERBROADCAST = 0x0218;
constexpr quintptr PBT_APMSUSPEND = 4;
// Resumed by the user's own action; always preceded by an automatic resume.
constexpr quintptr PBT_APMRESUMESUSPEND = 7;
constexpr quintptr PBT_APMRESUMEAUTOMATIC = 0x12;
