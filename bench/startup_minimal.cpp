// The yardstick: a minimal Qt Widgets program showing one empty window.
#include <QMWidgets/StartupProbe.h>

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    QMWidgets::StartupProbe probe(&window);
    window.resize(480, 600);
    window.show();
    return app.exec();
}
