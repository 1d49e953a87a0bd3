#include "MainPage.h"
#include "PromotionEntries.h"

#include <QMMusic/AppStyleSheet.h>
#include <QMWidgets/App.h>
#include <QMWidgets/HelpDialog.h>
#include <QMWidgets/MakerAddresses.h>

#include <QIcon>

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "Strumvale");
    QCoreApplication::setApplicationVersion("1.3");
    QCoreApplication::setOrganizationDomain(QMWidgets::MakerAddresses::domain);
    QApplication::setWindowIcon(QIcon(":/appicon.png"));
    app.setLibraryPath("libs/cpp/QMMusic/");
    app.initShareLinks();

    MainPage window;
    addPromotionEntries(window.promoMenuBar());
    window.createShop();
    QObject::connect(&app, SIGNAL(dockClicked()), &window, SLOT(showNormal()));

    // The first language() call chooses the language and installs its
    // translators. Slides exist in English, German and Russian; other
    // languages see English.
    const QString language = app.language();
    app.setHelpSlides(QMWidgets::HelpDialog::slideFileNames(app.resourcesPath(), language));

    window.setWindowTitle(QCoreApplication::applicationName());
    QMMusic::applyAppStyleSheet();
    window.setWindowTitle(QCoreApplication::applicationName());
    window.show();

    app.setMainWidget(&window);
    app.scheduleRateReminder(5);
    app.startFirstRunCounter();

    return app.exec();
}
