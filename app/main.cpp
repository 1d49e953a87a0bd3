#include <QMWidgets/App.h>
#include <QMWidgets/MakerAddresses.h>

#include <QIcon>
#include <QWidget>

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "Strumvale");
    QCoreApplication::setApplicationVersion("1.3");
    QCoreApplication::setOrganizationDomain(QMWidgets::MakerAddresses::domain);
    QApplication::setWindowIcon(QIcon(":/appicon.png"));
    app.setLibraryPath("libs/cpp/QMMusic/");
    app.initShareLinks();

    QWidget window;
    window.setWindowTitle(QCoreApplication::applicationName());
    app.language();
    window.resize(480, 600);
    window.show();
    app.setMainWidget(&window);

    return app.exec();
}
