/*
 * Holds what the whole program shares: the settings store, the standard folders, the language,
 * reminders, help and the small dialogs and links behind menu entries. The constructor sets the
 * names first, because folders and settings keys are built from them, and then opens the settings
 * through a chain of checks that moves aside or repairs bad files. What goes wrong there is
 * collected in lists and told in one message after setMainWidget(). Reminders and the introduction
 * wait for the message queue, and their state is kept between runs through value() and setValue().
 */
#include "App.h"

#include "AboutDialog.h"
#include "BlenderWidget.h"
#include "CssEditor.h"
#include "HelpDialog.h"
#include "JoinDialog.h"
#include "LateModule.h"
#include "JoinReminderDialog.h"
#include "MMessageBox.h"
#include "MakerAddresses.h"
#include "MessageQueue.h"
#include "OsVersionLinux.h"
#include "RateReminderDialog.h"
#include "SettingsFileCheck.h"
#include "SettingsFileFormat.h"
#include "TellDialog.h"
#include "TellReminderDialog.h"
#include "TranslationsManager.h"

#include <MTools/FileSaver.h>
#include <MTools/TextCodec.h>

#include <QDebug>
#include <QDesktopServices>
#include <QDesktopWidget>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTime>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Defined where the network code is linked into the program
// (QMRequest/LinkedHttpGet.cpp); absent in the application, which loads it.
extern "C" QByteArray strumvaleLinkedHttpGet(const QString& url, int timeoutMs) __attribute__((weak));

namespace QMWidgets {

namespace {

// Takes the first, preferred location Qt names. With the suffix, a documents folder
// "/home/me/Documents" becomes "/home/me/Documents/Organisation/Application/", ending in a slash;
// without it the path comes back as Qt gives it, with no slash at the end.
QString standardFolder(QStandardPaths::StandardLocation location, bool withAppSuffix, bool create)
{
    const QStringList locations = QStandardPaths::standardLocations(location);
    QString path = locations.isEmpty() ? QString() : locations.first();
    if (withAppSuffix)
        path += "/" + QCoreApplication::organizationName() + "/" + QCoreApplication::applicationName() + "/";
    if (create)
        App::ensureFolder(path);
    return path;
}

// Ends in a slash, so callers append a file name directly. It needs only the application name and
// no App object, which lets the message handler use it when instance() is null.
QString homeFolderPath()
{
    return QDir::homePath() + "/" + QCoreApplication::applicationName() + "/";
}

// The favourites are what the user made; they take the room first in what
// is kept of a settings file too large.
const QRegularExpression& favoriteKeys()
{
    // Matches whole keys such as "FavoriteCount", "FavoritesCount" and "Favorite12", but not
    // "Favorite" alone. Being static, it is compiled once and the returned reference stays valid
    // for later callers.
    static const QRegularExpression favorites(QStringLiteral("^Favorite(s?Count|[0-9]+)$"));
    return favorites;
}

// With several screens joined into one desktop this spans them all, so the size and orientation
// tests below judge the joined area.
QRect desktopRect()
{
    return QApplication::desktop()->geometry();
}

} // namespace

App::App(int& argc, char** argv, const QString& organization, const QString& application)
    : QApplication(argc, argv)
    , m_language("en")
{
    // Both names must be set before anything else here: the folder paths and the settings file
    // names are made from them.
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);

    // Must be taken before the home folder is created below.
    m_noAppFolderExisted = noAppFolderExists();

    m_legalNotice = tr("<H3>This Application Uses:</H3>") + "Qt " + "5" + " Framework<BR>"
                    + QString("<A HREF=\"%1\">%1").arg(MakerAddresses::qtSite) + "</A><BR>";

    const QString home = userFilesFolder(true);
    m_lastSaveFolder = home;
    m_lastOpenFolder = home;

    // Problems found here are only collected, since no window exists yet; setMainWidget() arranges
    // for them to be told.
    openSettings(organization, application);
    // A relative path, so it is looked up from the process's current folder.
    m_resourcesFolder = "Resources/";
}

App::~App() = default;

App* App::instance()
{
    // Null when there is no application object or it is not an App, so code that can run that
    // early has to test the result.
    return qobject_cast<App*>(QCoreApplication::instance());
}

// The slash makes the application name a settings group: "Language" in an application "Foo" is
// stored as "Foo/Language". With raw keys the name is used as given, so switching the mode changes
// which entries value() and setValue() reach.
QString App::settingsKey(const QString& key) const
{
    return m_rawKeys ? key : QCoreApplication::applicationName() + "/" + key;
}

QVariant App::value(const QString& key, const QVariant& defaultValue) const
{
    return m_settings->value(settingsKey(key), defaultValue);
}

void App::setValue(const QString& key, const QVariant& value)
{
    // Every change makes the store write its whole file again; a window
    // that stores its unchanged size at every start would rewrite megabytes
    // of favourites each time. The file keeps text, so a value equal once
    // written is the same value.
    const QString effective = settingsKey(key);
    // A missing key reads as an invalid value, so its presence is tested on its own. Both calls
    // also see the fallback files behind the user's own, and a value equal to one found there is
    // not written again.
    if (m_settings->contains(effective) && m_settings->value(effective) == value)
        return;
    m_settings->setValue(effective, value);
}

QSettings* App::settings() const { return m_settings; }

// An empty application name gives the file shared by the organisation's programs,
// "Organisation.conf"; otherwise the result is "Organisation/Application.conf" in the same
// configuration folder. prepareSystemSettings() builds the same two forms under each system
// folder.
QString App::settingsFilePath(const QString& organization, const QString& application)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (application.isEmpty())
        return folder + "/" + organization + ".conf";
    return folder + "/" + organization + "/" + application + ".conf";
}

// Works in a fixed order: move aside what is no file, repair files that are too large, prepare the
// system's settings, open the store, then repair what the store found damaged. It overwrites
// m_settings without deleting it, so an earlier store must be gone first, as reopenSettings() sees
// to.
void App::openSettings(const QString& organization, const QString& application)
{
    SettingsFileFormat::setKeptFirst(favoriteKeys());
    // Emptied on each opening, so it describes the latest one; the other lists keep growing over
    // the run.
    m_refusedSystemSettings.clear();
    // A path that holds no file would stop the start before any window
    // (the store waits for a named pipe's writer) or lose what stands there
    // (the store's save renames its file over a folder's entry, or, run as
    // root, over the device a link names). It is moved aside, looked at
    // without being opened; the lock file the store writes beside its file
    // is looked at too.
    const QString ownPath = settingsFilePath(organization, application);
    const QString sharedPath = settingsFilePath(organization, QString());
    bool ownUsable = true;
    bool sharedUsable = true;
    bool ownReadable = true;
    for (const QString& path : { ownPath, sharedPath, ownPath + ".lock" }) {
        // Holds a description of what stands at the path, used in the messages below; empty means
        // there is nothing to move.
        const QString what = SettingsFileCheck::notAFile(path);
        if (what.isEmpty())
            continue;
        QString aside;
        const QString problem = SettingsFileCheck::setAside(path, &aside);
        if (problem.isEmpty()) {
            qWarning("Settings path %s was %s; it has been moved aside as %s", qPrintable(path), qPrintable(what),
                     qPrintable(aside));
            m_setAsideSettings << aside;
            m_notAFileMessages << tr("%1 was %2, not a settings file; it has been moved aside as:\n%3")
                                      .arg(path, what, aside);
            continue;
        }
        qWarning("Settings path %s is %s and could not be moved aside: %s", qPrintable(path), qPrintable(what),
                 qPrintable(problem));
        m_untouchableSettings << path;
        // Losing the shared file costs only its fallback values, so the program's own file stays
        // in use and changes are still kept.
        if (path == sharedPath) {
            sharedUsable = false;
            m_notAFileMessages << tr("%1 is %2, not a settings file, and could not be moved aside: %3. It is left "
                                     "as it is.")
                                      .arg(path, what, problem);
        } else {
            ownUsable = false;
            ownReadable = ownReadable && path != ownPath;
            m_notAFileMessages << tr("%1 is %2, not a settings file, and could not be moved aside: %3. It is left "
                                     "as it is, and changes to the settings are not kept.")
                                      .arg(path, what, problem);
        }
    }

    // A file that says it is larger than any the program keeps is repaired
    // before the store opens it: it is read once, and only in part.
    for (const QString& path : { ownPath, sharedPath }) {
        if ((path == ownPath && !ownUsable) || (path == sharedPath && !sharedUsable))
            continue;
        // stat() follows links, so the size is that of the file behind one. A missing file fails
        // the call and is passed over.
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode)
            && info.st_size > SettingsFileCheck::maximumFileSize)
            repairSettingsFile(path);
    }
    // Has to come before the store is made: the system path it sets applies only to stores created
    // afterwards.
    prepareSystemSettings(organization, application);

    // The store reads the files through the check, so nothing in them can
    // stop the start; a file it found damaged is then set aside and
    // repaired, and the user told.
    if (!ownUsable) {
        // The store works on a copy of what can be read, which the run
        // leaves behind.
        m_settingsStandIn.reset(new QTemporaryDir);
        const QString standIn = m_settingsStandIn->filePath(application + ".conf");
        // If there is no file to copy, the copy fails and the store starts empty.
        if (ownReadable)
            QFile::copy(ownPath, standIn);
        m_settings = new QSettings(standIn, SettingsFileFormat::format(), this);
    } else if (!sharedUsable) {
        // A store opened by file name reads that one file alone. This keeps it away from the
        // blocked shared path, at the cost of the system's fallback values.
        m_settings = new QSettings(ownPath, SettingsFileFormat::format(), this);
    } else {
        m_settings = new QSettings(SettingsFileFormat::format(), QSettings::UserScope, organization, application, this);
    }
    for (const QString& path : { ownPath, sharedPath }) {
        if ((path == ownPath && !ownUsable) || (path == sharedPath && !sharedUsable))
            continue;
        // The store read its files while it was being constructed, so the format already knows
        // which of them were damaged.
        if (SettingsFileFormat::wasDamaged(path))
            repairSettingsFile(path);
    }
}

// Has three outcomes: an undamaged file changes nothing, a failed repair is listed with its
// reason, and a successful one lists where the damaged original was kept. It runs both before the
// store opens, for files too large, and after it, for files found damaged in reading.
void App::repairSettingsFile(const QString& path)
{
    const SettingsFileCheck::Outcome outcome = SettingsFileCheck::repair(path, favoriteKeys());
    if (!outcome.damaged)
        return;
    if (!outcome.repairProblem.isEmpty()) {
        qWarning("Settings file %s is damaged and could not be repaired: %s", qPrintable(path),
                 qPrintable(outcome.repairProblem));
        // The same file can fail before the store opens and again after it. The path and its
        // reason are added together because tellDamagedSettings() pairs the two lists by index.
        if (!m_unrepairedSettings.contains(path)) {
            m_unrepairedSettings << path;
            m_unrepairedReasons << outcome.repairProblem;
        }
        return;
    }
    qWarning("Settings file %s was damaged: %d lines could not be kept, the file is now %s", qPrintable(path),
             outcome.linesDropped, qPrintable(outcome.setAsidePath));
    m_damagedSettings << outcome.setAsidePath;
}

void App::prepareSystemSettings(const QString& organization, const QString& application)
{
    // Behind the user's files, Qt reads the application's and then the
    // organisation's file in every system folder (the folders of
    // XDG_CONFIG_DIRS). They are checked as the user's are, but they are not
    // the user's to move aside or repair: one that fails is not read. What
    // passes is copied into a folder of the run's own that the store reads
    // in their place, so that nothing put there later (a named pipe) can
    // reach it.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first location is the user's own configuration folder, which openSettings() handles
    // itself.
    if (!folders.isEmpty())
        folders.removeFirst();
    // Kept apart because each list becomes one merged file, in the order in which the folders are
    // listed.
    QList<QByteArray> applicationTexts;
    QList<QByteArray> organizationTexts;
    QStringList refused;
    for (const bool ofApplication : { true, false }) {
        for (const QString& folder : qAsConst(folders)) {
            const QString path = ofApplication ? folder + "/" + organization + "/" + application + ".conf"
                                               : folder + "/" + organization + ".conf";
            QByteArray text;
            bool missing = false;
            const QString problem = SettingsFileCheck::readWhole(path, &text, &missing);
            // A file that is not there is the ordinary case and is passed over without a word;
            // only one that exists but cannot be taken is reported.
            if (missing)
                continue;
            if (!problem.isEmpty()) {
                qWarning("System settings file %s %s; it is not read", qPrintable(path), qPrintable(problem));
                // A path met twice, as when a folder is listed twice, is reported once.
                if (!m_refusedSystemSettings.contains(path)) {
                    m_refusedSystemSettings << path;
                    refused << path + " " + problem;
                }
                continue;
            }
            (ofApplication ? applicationTexts : organizationTexts) << text;
        }
    }
    if (!refused.isEmpty())
        m_notAFileMessages << tr("These settings files of the system are not read, and are left as they are, since "
                                 "they belong to the system:\n%1")
                                  .arg(refused.join("\n"));

    // Destroying the folder object also deletes the copies of an earlier opening.
    m_systemSettings.reset();
    // A file's path beneath a file that is no folder leads nowhere: the
    // store finds no system file there and opens none.
    QString standIn = QStringLiteral("/dev/null");
    if (!applicationTexts.isEmpty() || !organizationTexts.isEmpty()) {
        // Owned locally until both copies are written; if either fails, the folder and its
        // contents go when this block ends.
        std::unique_ptr<QTemporaryDir> folder(new QTemporaryDir);
        bool written = folder->isValid() && QDir(folder->path()).mkpath(organization);
        // The first failure sets the captured flag to false, and the next call then does nothing.
        // A kind without texts gets no file and does not count as a failure.
        const auto writeText = [&written](const QString& path, const QList<QByteArray>& texts) {
            if (texts.isEmpty() || !written)
                return;
            QFile file(path);
            const QByteArray text = SettingsFileFormat::merged(texts);
            // A short write or a failed flush counts as a failure too, so the store is not pointed
            // at half a file.
            written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
        };
        writeText(folder->filePath(organization + "/" + application + ".conf"), applicationTexts);
        writeText(folder->filePath(organization + ".conf"), organizationTexts);
        if (written) {
            standIn = folder->path();
            // The member keeps the folder on disk for as long as the store may read from it.
            m_systemSettings = std::move(folder);
        } else {
            qWarning("The system's settings files could not be copied for reading; they are not read");
        }
    }
    // Applies to every store of this format created from now on, and leaves existing ones as they
    // are.
    QSettings::setPath(SettingsFileFormat::format(), QSettings::SystemScope, standIn);
}

QStringList App::refusedSystemSettingsPaths() const { return m_refusedSystemSettings; }

QStringList App::damagedSettingsFiles() const { return m_damagedSettings; }

QStringList App::unrepairedSettingsFiles() const { return m_unrepairedSettings; }

QStringList App::setAsideSettingsPaths() const { return m_setAsideSettings; }

QStringList App::untouchableSettingsPaths() const { return m_untouchableSettings; }

void App::reopenSettings()
{
    delete m_settings;
    m_settings = nullptr;
    m_settingsStandIn.reset();
    openSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

// Forces the pending changes to disk and returns an empty string on success, or a reason that can
// be shown to the user. The record kept by the file format tells apart a finished write, a write
// that failed with an error, and one that never began.
QString App::storeSettings()
{
    const QString path = m_settings->fileName();
    // Clears the record first, so that what lastWrite() returns belongs to this sync() and not to
    // an earlier one.
    SettingsFileFormat::forgetWrites();
    m_settings->sync();
    const SettingsFileFormat::WriteResult written = SettingsFileFormat::lastWrite(path);
    if (written.done) {
        // Qt renames the written file into place after the write; a file of
        // another size there now is not the one written.
        if (QFileInfo(path).size() == written.bytes)
            return QString();
        return tr("the settings file could not be replaced");
    }
    if (written.attempted)
        return MTools::FileSaver::reasonForError(written.error);
    // Qt could not even begin the file (nor the lock file beside it): a
    // folder that cannot be written, or a disk without room for either.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // errno is passed on at once, before another call can change it.
    if (::access(folder.constData(), W_OK) != 0)
        return MTools::FileSaver::reasonForError(errno);
    struct statvfs space {};
    // f_bavail counts the blocks open to ordinary users, so it can be 0 while the system still
    // holds some in reserve. The error code is supplied here because the call itself succeeded.
    if (::statvfs(folder.constData(), &space) == 0 && space.f_bavail == 0)
        return MTools::FileSaver::reasonForError(ENOSPC);
    return tr("the settings file could not be written");
}

// Gathers everything the opening found into one message and shows it at most once per run; the
// flag is set before the message is queued.
void App::tellDamagedSettings()
{
    if ((m_damagedSettings.isEmpty() && m_unrepairedSettings.isEmpty() && m_notAFileMessages.isEmpty())
        || m_damagedSettingsTold)
        return;
    m_damagedSettingsTold = true;
    QStringList paragraphs = m_notAFileMessages;
    if (!m_damagedSettings.isEmpty())
        paragraphs << tr("The settings file was damaged and could not be read whole. The settings that could be read "
                         "are in use; the damaged file has been kept as:\n%1")
                          .arg(m_damagedSettings.join("\n"));
    // The two lists run in step: entry i of the reasons belongs to entry i of the paths.
    for (int i = 0; i < m_unrepairedSettings.size(); ++i)
        paragraphs << tr("The settings file %1 is damaged and could not be repaired on disk: %2. The settings that "
                         "could be read are in use, but changes may not be kept.")
                          .arg(m_unrepairedSettings.at(i), m_unrepairedReasons.at(i));
    // After any message before it, and before the introduction.
    MessageQueue::show(2, tr("Settings"), paragraphs.join("\n\n"));
}
void App::setRawSettingsKeys(bool raw) { m_rawKeys = raw; }

QString App::resourcesPath() const { return m_resourcesFolder; }

// Both names lead to the one folder that appHomeFolder() returns, so their files lie side by side.
QString App::appDataFolder(bool create) const { return appHomeFolder(create); }
QString App::userFilesFolder(bool create) const { return appHomeFolder(create); }

QString App::appHomeFolder(bool create) const
{
    const QString path = homeFolderPath();
    if (create)
        ensureFolder(path);
    return path;
}

// mkpath() also creates missing parent folders. Its result is not passed on, so a caller learns of
// a failure when it opens a file there.
void App::ensureFolder(const QString& path)
{
    if (!QDir(path).exists())
        QDir().mkpath(path);
}

// Qt's data and cache locations already contain the organisation and application names, so no
// suffix is added. The four below are the user's general folders and need one to keep this
// program's files apart.
QString App::dataFolder(bool create) { return standardFolder(QStandardPaths::DataLocation, false, create); }
QString App::cacheFolder(bool create) { return standardFolder(QStandardPaths::CacheLocation, false, create); }
QString App::documentsFolder(bool create) { return standardFolder(QStandardPaths::DocumentsLocation, true, create); }
QString App::picturesFolder(bool create) { return standardFolder(QStandardPaths::PicturesLocation, true, create); }
QString App::musicFolder(bool create) { return standardFolder(QStandardPaths::MusicLocation, true, create); }
QString App::moviesFolder(bool create) { return standardFolder(QStandardPaths::MoviesLocation, true, create); }

QString App::lastOpenFolder() const { return m_lastOpenFolder; }
QString App::lastSaveFolder() const { return m_lastSaveFolder; }

// Takes the path of a file, not of a folder: "/home/me/pics/a.png" gives "/home/me/pics". The
// value lives in memory only and starts as the home folder on each run.
void App::setLastOpenFolderFromFile(const QString& filePath)
{
    m_lastOpenFolder = QFileInfo(filePath).absolutePath();
}

void App::setLastSaveFolderFromFile(const QString& filePath)
{
    m_lastSaveFolder = QFileInfo(filePath).absolutePath();
}

// Passes false throughout so that asking does not create the very folders it looks for. One
// existing folder is enough for a false result.
bool App::noAppFolderExists() const
{
    const QStringList folders = {
        appDataFolder(false), documentsFolder(false), cacheFolder(false),
        dataFolder(false), userFilesFolder(false), picturesFolder(false),
        musicFolder(false), moviesFolder(false), appHomeFolder(false),
    };
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder))
            return false;
    }
    return true;
}

bool App::noAppFolderExisted() const { return m_noAppFolderExisted; }

// A file named "independent" in the resources folder marks a build made for outside the stores,
// and the forced flag has the same effect without the file. It uses instance() untested, so an App
// must exist.
bool App::isStoreBuild()
{
    const App* app = instance();
    if (app->m_independentForced)
        return false;
    return !QFile::exists(app->m_resourcesFolder + "independent");
}

bool App::isIndependentForced() const { return m_independentForced; }

bool App::isSmallScreen() { return isSmallScreenSize(desktopRect().size()); }
int App::minScreenSide() { return minScreenSide(desktopRect().size()); }

// One short side is enough: 800 by 479 is small, 480 by 480 is not.
bool App::isSmallScreenSize(const QSize& desktop)
{
    return desktop.width() < 480 || desktop.height() < 480;
}

int App::minScreenSide(const QSize& desktop)
{
    return desktop.width() < desktop.height() ? desktop.width() : desktop.height();
}

bool App::isLandscape()
{
    // A square desktop is not wider than high, so it counts as portrait.
    const QRect r = desktopRect();
    return r.width() > r.height();
}

bool App::isPortrait() { return !isLandscape(); }

qreal App::devicePixelRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QSize App::fitToScreen(const QSize& size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen no window shows; the size is kept to what every
    // window system takes.
    const QSize available = screen ? screen->availableVirtualGeometry().size() : QSize(4096, 4096);
    // Each side is cut to the room available and raised to at least 0: with 1920 by 1080
    // available, 3000 by -5 becomes 1920 by 0. The inner qMax keeps the upper bound at 1 or more
    // if the screen reports an empty area.
    return QSize(qBound(0, size.width(), qMax(available.width(), 1)),
                 qBound(0, size.height(), qMax(available.height(), 1)));
}

QString App::buildDateString()
{
    return buildDateString(QStringLiteral(__DATE__));
}

QString App::buildDateString(const QString& compilerDate)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // The compiler pads a one-digit day with a second space; simplified() reduces it to one, so
    // "May  7" becomes "May/7" and then "5/7", with the year following after another slash.
    QString s = compilerDate.simplified();
    s.replace(" ", "/");
    for (int i = 0; i < 12; ++i)
        s.replace(months[i], QString::number(i + 1));
    return s;
}

QDate App::buildDate() const
{
    // The format has single letters for month and day because buildDateString() writes them
    // without leading zeros.
    return QDate::fromString(buildDateString(), "M/d/yyyy");
}

QString App::language()
{
    // Called for its effect alone: the manager exists before the code is read and so can have set
    // the language first. Until someone calls setLanguage() the code is "en".
    TranslationsManager::instance();
    return m_language;
}

void App::setLanguage(const QString& code) { m_language = code; }

QString App::languageFolder() const
{
    // English texts lie in the base folder, so "en" and "en_US" give an empty string, while "de"
    // gives "de/". The result can be put in front of a file name either way.
    if (m_language.contains("en"))
        return QString();
    return m_language + "/";
}

QString App::libraryPath() const { return m_libraryPath; }
void App::setLibraryPath(const QString& path) { m_libraryPath = path; }
bool App::isPromotionFree() const { return m_promotionFree; }
void App::setPromotionFree(bool on) { m_promotionFree = on; }
QString App::legalNotice() const { return m_legalNotice; }
void App::setLegalNotice(const QString& text) { m_legalNotice = text; }
bool App::isDeactivated() const { return m_deactivated; }

void App::setMainWidget(QWidget* widget)
{
    m_mainWidget = widget;
    // The blender becomes a child of the main widget, which then owns it and clips it to its own
    // area. It stays hidden until one of the blend slots shows it.
    m_blender = new BlenderWidget;
    m_blender->setObjectName("MainWidgetBlender");
    m_blender->setParent(widget);
    m_blender->hide();
    // Told once the window shows, so that the box has a window to stand on.
    if ((!m_damagedSettings.isEmpty() || !m_unrepairedSettings.isEmpty() || !m_notAFileMessages.isEmpty())
        && !m_damagedSettingsTold)
        QTimer::singleShot(0, this, &App::tellDamagedSettings);
}

QWidget* App::mainWidget() const { return m_mainWidget; }

// Builds the addresses from the application name in lower case: "Foo" gets the page "/apps/foo"
// and scripts such as "/apps/foo/foofacebook.php" on the maker's site. It overwrites whatever the
// setters stored, so individual links are to be set after it.
void App::initShareLinks()
{
    const QString a = QCoreApplication::applicationName().toLower();
    const QString s = MakerAddresses::site;
    m_facebookShareLink = s + "/apps/" + a + "/" + a + "facebook.php";
    m_twitterShareLink = s + "/apps/" + a + "/" + a + "twitter.php";
    m_vkontakteShareLink = s + "/apps/" + a + "/" + a + "vkontakte.php";
    m_appPage = s + "/apps/" + a;
}

QString App::facebookShareLink() const { return m_facebookShareLink; }
QString App::twitterShareLink() const { return m_twitterShareLink; }
QString App::vkontakteShareLink() const { return m_vkontakteShareLink; }
void App::setFacebookShareLink(const QString& link) { m_facebookShareLink = link; }
void App::setTwitterShareLink(const QString& link) { m_twitterShareLink = link; }
void App::setVkontakteShareLink(const QString& link) { m_vkontakteShareLink = link; }
void App::setAppPage(const QString& page) { m_appPage = page; }
void App::setHelpSlides(const QStringList& files) { m_helpSlides = files; }
QStringList App::helpSlides() const { return m_helpSlides; }

// Every event of the application passes through here, so work added to it is paid for each time.
// The flag changes before the signal goes out, so a connected slot already sees the new state, and
// the event is then delivered as usual.
bool App::notify(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::ApplicationActivate) {
        m_deactivated = false;
        emit applicationActivated();
    } else if (event->type() == QEvent::ApplicationDeactivate) {
        m_deactivated = true;
        emit applicationDeactivated();
    }
    return QApplication::notify(receiver, event);
}

// ---- Reminders and help -------------------------------------------------

void App::scheduleReminder(int period, int kinds)
{
    // The kinds are bits: 1 rate, 2 tell, 4 join. A sum picks one of its members at random, so 5
    // gives 1 or 4, and a single bit stands as it is. The value 8 is no bit of this set but
    // chooses by the type of build.
    int kind = kinds;
    if (kinds == 8) {
        kind = isStoreBuild() ? 1 : 2;
    } else {
        QRandomGenerator generator(quint32(QTime::currentTime().msec()));
        // Clearing the top bit keeps the number from turning negative; a remainder such as -1
        // would match none of the tests for 0 and 1 and always fall to the last choice.
        const int r = int(generator.generate() & 0x7fffffff);
        switch (kinds) {
        case 7: kind = r % 3 == 0 ? 1 : (r % 3 == 1 ? 2 : 4); break;
        case 3: kind = r % 2 == 0 ? 1 : 2; break;
        case 5: kind = r % 2 == 0 ? 1 : 4; break;
        case 6: kind = r % 2 == 0 ? 4 : 2; break;
        default: break;
        }
    }
    // Kind and period are read when the timer fires, so changes until then still count. The delay
    // is read here, so setReminderDelay() has to be called earlier.
    m_reminderKind = kind;
    m_reminderPeriod = period;
    QTimer::singleShot(m_reminderDelay, this, &App::slotCallRateReminderInternal);
}

void App::scheduleRateReminder(int period) { scheduleReminder(period, 1); }
void App::scheduleTellReminder(int period) { scheduleReminder(period, 2); }
void App::scheduleJoinReminder(int period) { scheduleReminder(period, 4); }
void App::setReminderPeriod(int period) { m_reminderPeriod = period; }
void App::setReminderDelay(int milliseconds) { m_reminderDelay = milliseconds; }

// Differs from scheduleRateReminder() in leaving the period as it was last set.
void App::slotCallRateReminder()
{
    m_reminderKind = 1;
    QTimer::singleShot(m_reminderDelay, this, &App::slotCallRateReminderInternal);
}

void App::slotCallTellReminder()
{
    m_reminderKind = 2;
    QTimer::singleShot(m_reminderDelay, this, &App::slotCallRateReminderInternal);
}

void App::slotCallJoinReminder()
{
    m_reminderKind = 4;
    QTimer::singleShot(m_reminderDelay, this, &App::slotCallRateReminderInternal);
}

// Serves all three kinds, chosen by m_reminderKind. Each check raises a stored counter, whether or
// not a dialog shows, and the dialog appears when the counter is a multiple of the period.
void App::slotCallRateReminderInternal()
{
    // A reminder does not cover a message the user has yet to read.
    if (MessageQueue::isBusy()) {
        // Starts again from the top once the queue is empty, so the queue and the user's setting
        // are both looked at afresh.
        MessageQueue::whenDone(this, [this] { slotCallRateReminderInternal(); });
        return;
    }
    if (!value("AutoReminder", true).toBool())
        return;
    const int count = value("AutoReminderCount", 1).toInt();
    // A period below 1 would divide by zero; every check then reminds.
    const int period = m_reminderPeriod < 1 ? 1 : m_reminderPeriod;

    // The counter starts at 1, so a period of 3 reminds at the 3rd, 6th and 9th check, and a
    // period of 1 at each one.
    if (count % period == 0) {
        QWidget* parent = QApplication::activeWindow();
        ReminderDialog* dialog = nullptr;
        if (m_reminderKind == 1)
            dialog = new RateReminderDialog(parent);
        else if (m_reminderKind == 2)
            dialog = new TellReminderDialog(parent);
        else
            dialog = new JoinReminderDialog(parent);
        // The parent window may close while the reminder is up.
        QPointer<ReminderDialog> guard(dialog);
        dialog->exec();
        // A dialog that was destroyed along with its parent counts as no decision.
        const int choice = guard ? guard->choice() : 0;
        // Choices 1 and 3 switch the reminders off for good through the stored setting; after any
        // other choice they go on.
        if (choice == 1) {
            slotRateApp();
            setValue("AutoReminder", false);
        } else if (choice == 3) {
            setValue("AutoReminder", false);
        }
        delete guard.data();
    }

    // Added in 64 bits because the stored count may already be INT_MAX, where an int would
    // overflow. That case starts again at 1, as does a stored -5, whose next value is still
    // negative.
    const qint64 next = qint64(count) + 1;
    setValue("AutoReminderCount", next < 0 || next > INT_MAX ? 1 : int(next));
}

void App::showHelpAtStart()
{
    if (!HelpDialog::isShownAtStart())
        return;
    // The messages of the start (a settings file set aside, no sound) are
    // read first; the introduction follows the last of them.
    QTimer::singleShot(500, instance(), [] {
        // The application object is passed as the context for both the timer and the queue; the
        // timer's call is dropped if that object is gone.
        MessageQueue::whenDone(instance(), [] { instance()->slotHelp(); });
    });
}

// ---- Diagnostics and small services --------------------------------------

QString App::protocolLine(QtMsgType type, const QMessageLogContext& context, const QString& message,
                          const QDateTime& time)
{
    QString kind;
    switch (type) {
    case QtDebugMsg: kind = " Debug: "; break;
    case QtWarningMsg: kind = " Warning: "; break;
    case QtCriticalMsg: kind = " Critical: "; break;
    case QtFatalMsg: kind = " Fatal: "; break;
    // Info messages end up here. The null string tells protocolMessageHandler() to write no line
    // at all.
    default: return QString();
    }
    // The source file name can be null, as in builds without message context; it then reads as
    // empty and the line ends after the comma.
    return time.toString("dd.MM.yy-hh:mm") + kind + message + ", " + QString::fromUtf8(context.file);
}

void App::protocolMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    App* app = instance();
    // Messages can arrive before the App exists or while it is being destroyed. The same folder is
    // then found without it, and created by the call below.
    const QString folder = app ? app->appDataFolder(true) : homeFolderPath();
    if (!app)
        ensureFolder(folder);
    QFile file(folder + "protocol.log");
    // Opened and closed for each message, so earlier lines are already in the file if the program
    // crashes later.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        const QString line = protocolLine(type, context, message, QDateTime::currentDateTime());
        if (!line.isNull()) {
            QTextStream stream(&file);
            stream << line << "\n";
            stream.flush();
        }
        file.close();
    }
    // The file is closed by now, so the fatal message is in the log before the process ends.
    if (type == QtFatalMsg)
        std::abort();
}

void App::installProtocolMessageHandler() { qInstallMessageHandler(App::protocolMessageHandler); }
// Drops what it is given, which silences Qt's messages altogether once it is installed; only one
// handler is in force at a time.
void App::emptyMessageHandler(QtMsgType, const QMessageLogContext&, const QString&) {}
void App::installEmptyMessageHandler() { qInstallMessageHandler(App::emptyMessageHandler); }

QString App::osVersionString() const
{
    return OsVersion::systemVersionText();
}

QString App::osVersionString(int windowsVersion)
{
    QString name;
    switch (windowsVersion) {
    case OsVersion::Windows2000: name = "2000"; break;
    case OsVersion::WindowsXP: name = "XP"; break;
    case OsVersion::Windows2003: name = "2003"; break;
    case OsVersion::WindowsVista: name = "Vista"; break;
    case OsVersion::Windows7: name = "7"; break;
    case OsVersion::Windows8: name = "8"; break;
    case OsVersion::Windows8_1: name = "8.1"; break;
    // An unlisted version keeps its number, so n comes out as "Win (n)" and can still be told from
    // the others.
    default: name = "(" + QString::number(windowsVersion) + ")"; break;
    }
    return "Win " + name;
}

void App::postMousePress(QWidget* widget, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    if (!widget)
        return;
    // postEvent() takes ownership of the event, which is why it is made with new. It returns at
    // once, and the widget gets the press when the event loop next runs.
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(x, y), button,
                                                        buttons, Qt::NoModifier));
}

void App::postMouseRelease(QWidget* widget, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    if (!widget)
        return;
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(x, y), button,
                                                        buttons, Qt::NoModifier));
}

// In a widget 101 wide, x = -1 becomes 50 and x = 7 stays 7. The widget must not be null;
// simulateClick() tests that beforehand.
QPoint App::clickPoint(QWidget* widget, int x, int y)
{
    // A negative coordinate means the middle of the widget on that axis.
    return QPoint(x < 0 ? widget->width() / 2 : x, y < 0 ? widget->height() / 2 : y);
}

void App::simulateClick(QWidget* widget, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    if (!widget)
        return;
    const QPoint point = clickPoint(widget, x, y);
    // Posted events of equal priority arrive in the order of posting, so the press comes before
    // the release. Neither has been handled when this function returns.
    postMousePress(widget, point.x(), point.y(), button, buttons);
    postMouseRelease(widget, point.x(), point.y(), button, buttons);
}

QString App::reverseDomainId() const
{
    // Keeping empty parts guarantees at least one entry even for an empty domain, so first() and
    // last() are valid. A domain "a.b" with the application Foo gives "b.a.Foo"; labels between
    // the first and the last are left out.
    const QStringList parts = QCoreApplication::organizationDomain().split(".", Qt::KeepEmptyParts);
    return parts.last() + "." + parts.first() + "." + QCoreApplication::applicationName();
}

// Compares exact class names, including any namespace, so subclasses do not match. A window of the
// class is returned as soon as it is met, even if a child in an earlier window already matched;
// otherwise the match from the last window that has one is returned, or null.
QWidget* App::findWidgetByClass(const QString& className)
{
    QWidget* found = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (className == QLatin1String(window->metaObject()->className()))
            return window;
        const QList<QWidget*> children = window->findChildren<QWidget*>();
        for (QWidget* child : children) {
            if (className == QLatin1String(child->metaObject()->className())) {
                found = child;
                // Leaves only the inner loop; the remaining windows are still searched.
                break;
            }
        }
    }
    return found;
}

bool App::isChildOf(QObject* object, QObject* root)
{
    if (!object || !root)
        return false;
    // Starts at the parent, so an object is not a child of itself, while any deeper descendant of
    // root counts.
    for (QObject* p = object->parent(); p; p = p->parent()) {
        if (p == root)
            return true;
    }
    return false;
}

bool App::isAutoUpdateAllowed()
{
    // The mark is a file in the process's current folder; its content is not read.
    return !QFile::exists("noautoupdate");
}

bool App::copyFileIfMissing(const QString& source, const QString& folder, const QString& name)
{
    ensureFolder(folder);
    const QString targetName = name.isEmpty() ? QFileInfo(source).fileName() : name;
    const QString target = folder + "/" + targetName;
    // An existing file wins before the source is even opened. It is neither compared nor replaced,
    // so the user's own changes to it survive.
    if (QFile::exists(target))
        return true;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        in.close();
        return false;
    }
    // A copy cut short would otherwise count as present from now on.
    const bool written = out.write(bytes) == bytes.size() && out.flush();
    out.close();
    in.close();
    // Asked after close(), because closing can bring out a write error of its own.
    if (!written || out.error() != QFileDevice::NoError) {
        QFile::remove(target);
        return false;
    }
    return true;
}

bool App::copyFileToAppFolderIfMissing(const QString& source, const QString& name)
{
    return copyFileIfMissing(source, appHomeFolder(true), name);
}

// The widgets passed in are ignored; what counts is whether the main widget is the active window.
// It is covered as soon as another window, or none, is active.
void App::slotFocusChanged(QWidget*, QWidget*)
{
    if (!m_mainWidget || !m_blender)
        return;
    if (QApplication::activeWindow() == m_mainWidget) {
        m_blender->hide();
    } else {
        // The size is set at each showing because the window may have been resized since the last
        // one.
        m_blender->setFixedSize(m_mainWidget->width(), m_mainWidget->height());
        m_blender->show();
        m_blender->raise();
    }
}

// Switches the cover by hand; a later slotFocusChanged() decides again from the active window.
void App::slotSetBlendMainWidget(bool on)
{
    if (!m_mainWidget || !m_blender)
        return;
    if (on) {
        m_blender->setFixedSize(m_mainWidget->width(), m_mainWidget->height());
        m_blender->show();
        m_blender->raise();
    } else {
        m_blender->hide();
    }
}

void App::slotRateApp()
{
    // There is no rating page on this platform: the empty link opens nothing.
    QDesktopServices::openUrl(QUrl(QString(), QUrl::TolerantMode));
}

void App::slotShowMoreApps()
{
    QDesktopServices::openUrl(QUrl(QString(MakerAddresses::site) + "/apps", QUrl::TolerantMode));
}

void App::slotSupportPage()
{
    // The page is empty until initShareLinks() or setAppPage() has run, and the maker's site
    // stands in for it.
    const QString page = m_appPage.isEmpty() ? QString(MakerAddresses::site) : m_appPage;
    QDesktopServices::openUrl(QUrl(page, QUrl::TolerantMode));
}

void App::slotCheckUpdate()
{
    qDebug() << "Not implemented";
}

namespace {

// The counter's path and query start, kept encoded like the servers'
// addresses (MakerAddresses.h).
const char* const encodedCounterPath =
    "AC8AYQBwAHAAcwAvAGEAcABwAHMAYwBvAG4AdAByAG8AbAAvAGEAcABwAGMAbwB1AG4AdABlAHIALgBwAGgAcAA/AGEAcABwAG4AYQBtAGUAPQ==";

// A blocking GET with a time limit: the body, or empty (QMRequest::Downloader).
using HttpGet = QByteArray (*)(const QString& url, int timeoutMs);

// The application starts without Qt Network and loads it with its network
// module here, the first time a request is made; other programs link it.
HttpGet httpGet()
{
    // The symbol is weak: its address is null unless the program itself contains the function, so
    // this test has to come before any call.
    if (strumvaleLinkedHttpGet)
        return strumvaleLinkedHttpGet;
    QString error;
    // The cast is not checked by the compiler, so the module's function must have exactly the
    // signature of HttpGet. A module that cannot be loaded costs only the request and leaves a
    // warning.
    const auto get = reinterpret_cast<HttpGet>(LateModule::resolve(
        LateModule::candidates(QStringLiteral("libStrumvaleNetwork.so")), "strumvaleNetworkGet", &error));
    if (!get)
        qWarning("No network: the network module could not be loaded (%s)", qPrintable(error));
    return get;
}

} // namespace

QString App::serverBaseUrl()
{
    return MTools::decodeText(QLatin1String(MakerAddresses::counterServerEncoded));
}

QString App::fallbackServerBaseUrl()
{
    return MTools::decodeText(QLatin1String(MakerAddresses::counterFallbackServerEncoded));
}

// An empty base means the built-in one. The values are read when the request runs, so they may be
// set up to that moment.
void App::setStartCounterServers(const QString& primaryBase, const QString& fallbackBase)
{
    m_counterServer = primaryBase;
    m_counterFallbackServer = fallbackBase;
}

// The delay takes effect only if set before startFirstRunCounter(); the time limit is read later,
// when the request runs.
void App::setStartCounterTiming(int requestDelayMs, int abortAfterMs)
{
    m_counterRequestDelay = requestDelayMs;
    m_counterAbortAfter = abortAfterMs;
}

// Runs only in builds from outside the stores, and once per settings file: the stored
// "Initialized" value ends every later call.
void App::startFirstRunCounter()
{
    if (isStoreBuild())
        return;
    if (value("Initialized", false).toBool())
        return;
    // SLOT() finds the slot by its name at run time, so renaming slotStartCount() would still
    // compile but the timer would no longer reach it.
    QTimer::singleShot(m_counterRequestDelay, this, SLOT(slotStartCount()));
    // Stored before the request has run: a start whose request fails is not
    // counted again later.
    setValue("Initialized", true);
}

void App::slotStartCount()
{
    // The requests block the calling thread, each for up to the time limit, so when the first
    // server stays silent this slot can take twice that long.
    const QString primaryBase = m_counterServer.isEmpty() ? serverBaseUrl() : m_counterServer;
    const QString fallbackBase =
        m_counterFallbackServer.isEmpty() ? fallbackServerBaseUrl() : m_counterFallbackServer;
    const QString tail = MTools::decodeText(QLatin1String(encodedCounterPath))
                         + QCoreApplication::applicationName().toLower();

    const HttpGet get = httpGet();
    if (!get)
        return;
    QByteArray answer = get(primaryBase + tail, m_counterAbortAfter);
    // Read as text: an answer of NUL bytes only is no answer.
    const int nul = answer.indexOf('\0');
    if (nul >= 0)
        answer.truncate(nul);
    if (!answer.isEmpty())
        return;

    // The fallback gets one try with the same time limit; its answer is not
    // read.
    get(fallbackBase + tail, m_counterAbortAfter);
}

void App::slotShowCssEditor()
{
    // Lives until the process ends; closing it only hides it.
    auto* editor = new CssEditor;
    editor->show();
}

void App::slotContactUs()
{
    // Goes into the subject line behind the program's name and version; a closing "I" marks a
    // build from outside the stores.
    const QString system = osVersionString() + " " + language() + " " + (isStoreBuild() ? "" : "I");
    const QString link = "mailto:" + QString(MakerAddresses::contactMail) + "?subject=Contact ("
                         + QCoreApplication::applicationName() + " " + QCoreApplication::applicationVersion()
                         + ") " + system + "&body=";
    // The link contains plain spaces; tolerant parsing encodes them, where strict parsing would
    // reject the link.
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

void App::slotTellFriend()
{
    QString link = m_appPage;
    // Without a page of its own, only a build from outside the stores gets a link made up here; in
    // a store build the text then ends without one.
    if (link.isEmpty() && !isStoreBuild())
        link = QString(MakerAddresses::site) + "/apps/" + QCoreApplication::applicationName().toLower() + ".html";
    const QString name = QCoreApplication::applicationName();
    const QString mail = "mailto:?subject=Check out the cool " + name + " app!&body=Hi, check out this cool "
                         + name + " app - available in the App Stores: " + link;
    QDesktopServices::openUrl(QUrl(mail, QUrl::TolerantMode));
}

void App::slotHelp()
{
    // The dialog is kept and reused, and the slides are added only when it is made. Slides set
    // later do not reach a dialog that already exists.
    if (!m_helpDialog) {
        m_helpDialog = new HelpDialog(QApplication::activeWindow());
        for (const QString& slide : qAsConst(m_helpSlides))
            m_helpDialog->addSlide(slide);
    }
    m_helpDialog->exec();
}

// These dialogs are parented to the active window, which may close while
// they run and take them along; they are deleted only when still there.
void App::slotShareApp()
{
    QPointer<TellDialog> dialog = new TellDialog(QApplication::activeWindow());
    dialog->exec();
    delete dialog.data();
}

void App::slotJoin()
{
    QPointer<JoinDialog> dialog = new JoinDialog(QApplication::activeWindow());
    dialog->exec();
    delete dialog.data();
}

void App::slotAbout()
{
    // Stands on the main widget instead of the active window; before setMainWidget() it has no
    // parent.
    QPointer<AboutDialog> dialog = new AboutDialog(m_mainWidget);
    dialog->exec();
    delete dialog.data();
}

} // namespace QMWidgets
