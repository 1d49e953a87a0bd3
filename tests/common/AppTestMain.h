#pragma once

// A QtTest main whose application object is the program's own App, built
// with the program's names, inside the sandbox that run-isolated.sh prepares.

#include <QMWidgets/App.h>
#include <QtTest>

#define STRUMVALE_APP_TEST_MAIN(TestObject)                                      \
    int main(int argc, char** argv)                                              \
    {                                                                            \
        QMWidgets::App app(argc, argv, "Halvory", "Strumvale");                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                 \
        TestObject tc;                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                               \
        return QTest::qExec(&tc, argc, argv);                                    \
    }
