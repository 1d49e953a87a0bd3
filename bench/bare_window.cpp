// The memory yardstick beside a program's own window: one empty Qt window,
// with PressProbe.cpp reporting what it holds (PRESS_PROBE_TARGET=none).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    // The size the application first opens at.
    window.resize(480, 600);
    window.show();
    return app.exec();
}
