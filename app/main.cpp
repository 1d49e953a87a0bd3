#include "MainPage.h"
#include "PromotionEntries.h"

#include <QMMultiMedia/SampleWarmUp.h>
#include <QMMultiMedia/SoundNotice.h>
#include <QMMusic/AppStyleSheet.h>
#include <QMWidgets/App.h>
#include <QMWidgets/EarlyStart.h>
#include <QMWidgets/FirstPaintHook.h>
#include <QMWidgets/HelpDialog.h>
#include <QMWidgets/MakerAddresses.h>

#include <QDir>
#include <QIcon>

#ifdef STRUMVALE_STARTUP_PROBE
#include <QMWidgets/StartupProbe.h>
#endif

int main(int argc, char** argv)
{
    QMWidgets::EarlyStart::declineOpenGl();
    QMWidgets::EarlyStart::loadFontConfigurationAhead();
    QMWidgets::App app(argc, argv, "Halvory", "Strumvale");
    QCoreApplication::setApplicationVersion("1.3");
    QCoreApplication::setOrganizationDomain(QMWidgets::MakerAddresses::domain);
    // The first frame gets a small window icon; the full-size one, whose
    // conversion for the window system is slow, follows once it is painted.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/appicon_32.png")));
    app.setLibraryPath("libs/cpp/QMMusic/");
    app.initShareLinks();
    // The style sheet goes on before the window is built, so that its
    // widgets, menus and the hidden dialogs it keeps are made in the
    // application's style once, rather than restyled all at once when the
    // sheet arrives.
    QMMusic::applyAppStyleSheet();

    MainPage window;
#ifdef STRUMVALE_STARTUP_PROBE
    // The start-up benchmark builds this very main and stops at its first
    // painted frame.
    QMWidgets::StartupProbe probe(&window);
#endif
    addPromotionEntries(window.promoMenuBar());
    window.createShop();
    QObject::connect(&app, SIGNAL(dockClicked()), &window, SLOT(showNormal()));

    // The first language() call chooses the language and installs its
    // translators. Slides exist in English, German and Russian; other
    // languages see English.
    const QString language = app.language();
    app.setHelpSlides(QMWidgets::HelpDialog::slideFileNames(app.resourcesPath(), language));

    window.setWindowTitle(QCoreApplication::applicationName());
    window.show();
    QMWidgets::FirstPaintHook::after(&window, [] { QApplication::setWindowIcon(QIcon(":/appicon.png")); });
    // The sound engine opens its output and decodes the banjo's samples once
    // the window is on screen, so the first chord sounds as fast as any.
    QMMultiMedia::SampleWarmUp::afterFirstPaint(&window, [folder = app.resourcesPath()] {
        const QDir resources(folder);
        QStringList samples;
        for (const QString& name : resources.entryList({QStringLiteral("banjo_440_*.mp3")}, QDir::Files))
            samples << resources.filePath(name);
        return samples;
    });
    // Where nothing can be heard (no sound server or card, or no sound
    // module), the user is told once why.
    QMMultiMedia::SoundNotice::tellTheUser();

    app.setMainWidget(&window);
    app.scheduleRateReminder(5);
    app.startFirstRunCounter();

    return app.exec();
}
