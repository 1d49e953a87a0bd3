#include <QMMusic/Transposer.h>
#include <QMWidgets/App.h>
#include <QMWidgets/SettingsFileCheck.h>
#include <QMWidgets/SettingsFileFormat.h>
#include <QMWidgets/Styling.h>
#include <QMWidgets/TranslationsManager.h>

#include <QBuffer>
#include <QMap>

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
using QMWidgets::SettingsFileCheck;
using QMWidgets::SettingsFileFormat;

namespace {

// The favourites the strip offers, through every group of the menu; the
// first few with the chords they load.
QStringList offered(QMMusic::Transposer& strip)
{
    strip.updateFavoritesMenu();
    QStringList entries;
    QList<QMenu*> menus{ strip.findChild<QMenu*>("FavoritesMenu") };
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        emit menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->menu())
                menus << action->menu();
            if (!action->data().isValid())
                continue;
            entries << action->data().toString();
            if (entries.size() <= 3) {
                action->trigger();
                entries << strip.chords().join('|');
            }
        }
    }
    return entries;
}

bool isPlainType(int type)
{
    return type == QMetaType::UnknownType || type == QMetaType::QString || type == QMetaType::QStringList
        || type == QMetaType::QByteArray || type == QMetaType::QRect || type == QMetaType::QSize
        || type == QMetaType::QPoint;
}

// What the check keeps of `text` is read by Qt's own INI reader exactly as
// the check reads it, and Qt decodes no serialised value from it: every
// value is text or one of the plain types written in text.
void keptTextReadsTheSameInQt(const QByteArray& text, const QString& probe)
{
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const SettingsFileCheck::Outcome outcome = SettingsFileCheck::examine(buffer, bytes.size());
    const QByteArray kept = outcome.damaged ? outcome.keptText : text;
    {
        QFile file(probe);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(kept);
    }
    QMap<QString, QVariant> ours;
    bool normalKeys = true;
    for (const SettingsFileCheck::Entry& entry : SettingsFileCheck::entries(kept)) {
        QVariant value;
        if (!SettingsFileFormat::valueOf(entry, &value))
            std::abort();
        ours.insert(entry.key, value);
        // Qt tidies keys with doubled, leading or closing slashes when they
        // are asked for; those are compared by presence only.
        if (entry.key.isEmpty() || entry.key.contains(QLatin1String("//")) || entry.key.startsWith('/')
            || entry.key.endsWith('/'))
            normalKeys = false;
    }
    QSettings qt(probe, QSettings::IniFormat);
    const QStringList keys = qt.allKeys();
    for (const QString& key : keys) {
        const QVariant value = qt.value(key);
        if (!isPlainType(value.userType())) {
            if (value.userType() != QMetaType::QVariantList)
                std::abort();
            for (const QVariant& element : value.toList())
                if (!isPlainType(element.userType()))
                    std::abort();
        }
        if (normalKeys && ours.value(key) != value)
            std::abort();
    }
    if (normalKeys && QStringList(ours.keys()) != keys)
        std::abort();
}

} // namespace

// The input is the settings file the program starts on. What the check
// keeps of it is first handed to Qt's own INI reader, which must read it as
// the check does and decode nothing. Then it is read as a start reads it:
// the check, then the favourites, the window size, the opacities, the
// language and the reminder values. The favourites are then saved, and what
// a new start reads back must be what was offered.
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

    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    // A new name every run: Qt keeps files it has read by name and reads one
    // again only when its size or time changed, and two probes of one size
    // are often written within the file system's time step.
    static quint64 probes = 0;
    const QString probeFile = QFileInfo(path).absolutePath() + QString("/probe-%1.conf").arg(++probes);
    keptTextReadsTheSameInQt(input, probeFile);
    QFile::remove(probeFile);
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(input);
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
