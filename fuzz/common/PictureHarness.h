#pragma once

// What the picture harnesses share: a quiet GUI application to decode in,
// and the check that stops a run where the code under test did wrong.

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdlib>

namespace harness {

inline void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Pixmaps and fonts need a GUI application; the offscreen platform needs no
// display. Qt gets a command line of its own, as it may take arguments out
// of the one it is given. Decoders complain about every broken picture;
// thousands of lines a second would only slow the run.
inline void startQuietGuiApplication(char* program)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int qtArgc = 1;
    static char* qtArgv[] = {program, nullptr};
    static QGuiApplication application(qtArgc, qtArgv);
}

} // namespace harness
