#include "MainPage.h"

#include <QMMusic/AppStyleSheet.h>
#include <QMWidgets/App.h>
#include <QMWidgets/HelpDialog.h>
#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/PromoMenuBar.h>

#include <QIcon>

namespace {

struct PromoApp
{
    const char* icon;
    const char* title;
    const char* slug;
};

// The maker's other applications, advertised in the "More" menu.
const PromoApp kLinksBefore[] = {
    { ":/promo/chordhaven.png", "Chordhaven Guitar", "chordhaven" },
    { ":/promo/ukemere.png", "Ukemere Ukulele", "ukemere" },
    { ":/promo/keyvale.png", "Keyvale Piano", "keyvale" },
    { ":/promo/mandolark.png", "Mandolark Mandolin", "mandolark" },
    { ":/promo/tunewarden.png", "Tunewarden Tuner", "tunewarden" },
    { ":/promo/pulsewick.png", "Pulsewick Metronome", "pulsewick" },
};
const PromoApp kStoreApp = { ":/promo/staffwise.png", "Staffwise Notes Trainer", "staffwise" };
const char* const kStoreAppId = "id604218375";
const PromoApp kLinksAfter[] = {
    { ":/promo/bassmoor.png", "Bassmoor Bass", "bassmoor" },
    { ":/promo/balamir.png", "Balamir Balalaika", "balamir" },
};

QString appLink(const PromoApp& app)
{
    return QString(QMWidgets::MakerAddresses::site) + "/apps/" + app.slug + "/";
}

void addPromotionEntries(QMWidgets::PromoMenuBar* bar)
{
    for (const PromoApp& app : kLinksBefore)
        bar->addUrlAction(QPixmap(app.icon), app.title, appLink(app));
    bar->addSeparator();
    bar->addStoreApp(QPixmap(kStoreApp.icon), kStoreApp.title, kStoreApp.slug, kStoreAppId);
    for (const PromoApp& app : kLinksAfter)
        bar->addUrlAction(QPixmap(app.icon), app.title, appLink(app));
}

} // namespace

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
