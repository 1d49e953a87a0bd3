// The application's own start-up, up to the first painted frame.
#include "MainPage.h"
#include "PromotionEntries.h"
#include "StartupProbe.h"

#include <QMMusic/AppStyleSheet.h>
#include <QMWidgets/App.h>
#include <QMWidgets/HelpDialog.h>

// Fills the main window with promotion entries, shop, help slides and style sheet before showing
// it with a probe attached, then runs the event loop.
int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    app.setValue("NeverShowItAgain", true);
    app.setLibraryPath("libs/cpp/QMMusic/");
    app.initShareLinks();
    // Qt needs the application object before any widget; being locals, probe, window and app are
    // destroyed in that order.
    MainPage window;
    StartupProbe probe(&window);
    addPromotionEntries(window.promoMenuBar());
    window.createShop();
    app.setHelpSlides(QMWidgets::HelpDialog::slideFileNames(app.resourcesPath(), app.language()));
    QMMusic::applyAppStyleSheet();
    window.setWindowTitle(QCoreApplication::applicationName());
    window.show();
    app.setMainWidget(&window);
    return app.exec();
}
