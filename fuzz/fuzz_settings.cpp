#include <QMMusic/Transposer.h>
#include <QMWidgets/App.h>
#include <QMWidgets/Styling.h>
#include <QMWidgets/TranslationsManager.h>

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

using QMWidgets::App;

namespace {

// The favourites the strip offers; the first few with the chords they load.
QStringList offered(QMMusic::Transposer& strip)
{
    strip.updateFavoritesMenu();
    QStringList entries;
    for (QAction* action : strip.findChild<QMenu*>("FavoritesMenu")->actions()) {
        if (!action->data().isValid())
            continue;
        entries << action->data().toString();
        if (entries.size() <= 3) {
            action->trigger();
            entries << strip.chords().join('|');
        }
    }
    return entries;
}

} // namespace

// The input is the settings file the program starts on. It is read as a
// start reads it: the check first, then the favourites, the window size,
// the opacities, the language and the reminder values. The favourites are
// then saved, and what a new start reads back must be what was offered.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_settings";
    static char* argv[] = { name, nullptr };
    static App* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new App(argc, argv, "Halvory", "Strumvale");
    }();
    static QMMusic::Transposer* strip = new QMMusic::Transposer;
    static const QString path = App::settingsFilePath("Halvory", "Strumvale");

    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    app->reopenSettings();

    const QStringList before = offered(*strip);
    const QSize window = App::fitToScreen(QSize(app->value("Width", 480).toInt(), app->value("Height", 560).toInt()));
    if (window.width() < 0 || window.height() < 0)
        std::abort();
    QWidget probe;
    QMWidgets::setDialogOpacity(&probe);
    QMWidgets::setMenuOpacity(&probe);
    (void)QMWidgets::TranslationsManager::supportedCode(app->value("Language").toString());
    (void)app->value("AutoReminder", true).toBool();
    (void)app->value("AutoReminderCount", 1).toInt();

    strip->loadFavorites();
    strip->saveFavorites();
    app->settings()->sync();
    app->reopenSettings();
    const QStringList after = offered(*strip);
    if (before != after)
        std::abort();

    // What the check set aside is not kept from one input to the next.
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const QString& aside : folder.entryList({ "Strumvale.conf.damaged-*" }))
        QFile::remove(folder.filePath(aside));
    return 0;
}
