#include "App.h"

#include "BlenderWidget.h"
#include "MakerAddresses.h"
#include "TranslationsManager.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDesktopWidget>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace QMWidgets {

namespace {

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

QString homeFolderPath()
{
    return QDir::homePath() + "/" + QCoreApplication::applicationName() + "/";
}

QRect desktopRect()
{
    return QApplication::desktop()->geometry();
}

} // namespace

App::App(int& argc, char** argv, const QString& organization, const QString& application)
    : QApplication(argc, argv)
    , m_language("en")
{
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);

    // Must be taken before the home folder is created below.
    m_noAppFolderExisted = noAppFolderExists();

    m_legalNotice = tr("<H3>This Application Uses:</H3>") + "Qt " + "5" + " Framework<BR>"
                    + QString("<A HREF=\"%1\">%1").arg(MakerAddresses::qtSite) + "</A><BR>";

    const QString home = userFilesFolder(true);
    m_lastSaveFolder = home;
    m_lastOpenFolder = home;

    m_settings = new QSettings(organization, application, this);
    m_resourcesFolder = "Resources/";
}

App::~App() = default;

App* App::instance()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}

QVariant App::value(const QString& key, const QVariant& defaultValue) const
{
    const QString effective = m_rawKeys ? key : QCoreApplication::applicationName() + "/" + key;
    return m_settings->value(effective, defaultValue);
}

void App::setValue(const QString& key, const QVariant& value)
{
    const QString effective = m_rawKeys ? key : QCoreApplication::applicationName() + "/" + key;
    m_settings->setValue(effective, value);
}

QSettings* App::settings() const { return m_settings; }
void App::setRawSettingsKeys(bool raw) { m_rawKeys = raw; }

QString App::resourcesPath() const { return m_resourcesFolder; }

QString App::appDataFolder(bool create) const { return appHomeFolder(create); }
QString App::userFilesFolder(bool create) const { return appHomeFolder(create); }

QString App::appHomeFolder(bool create) const
{
    const QString path = homeFolderPath();
    if (create)
        ensureFolder(path);
    return path;
}

void App::ensureFolder(const QString& path)
{
    if (!QDir(path).exists())
        QDir().mkpath(path);
}

QString App::dataFolder(bool create) { return standardFolder(QStandardPaths::DataLocation, false, create); }
QString App::cacheFolder(bool create) { return standardFolder(QStandardPaths::CacheLocation, false, create); }
QString App::documentsFolder(bool create) { return standardFolder(QStandardPaths::DocumentsLocation, true, create); }
QString App::picturesFolder(bool create) { return standardFolder(QStandardPaths::PicturesLocation, true, create); }
QString App::musicFolder(bool create) { return standardFolder(QStandardPaths::MusicLocation, true, create); }
QString App::moviesFolder(bool create) { return standardFolder(QStandardPaths::MoviesLocation, true, create); }

QString App::lastOpenFolder() const { return m_lastOpenFolder; }
QString App::lastSaveFolder() const { return m_lastSaveFolder; }

void App::setLastOpenFolderFromFile(const QString& filePath)
{
    m_lastOpenFolder = QFileInfo(filePath).absolutePath();
}

void App::setLastSaveFolderFromFile(const QString& filePath)
{
    m_lastSaveFolder = QFileInfo(filePath).absolutePath();
}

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
    const QRect r = desktopRect();
    return r.width() > r.height();
}

bool App::isPortrait() { return !isLandscape(); }

qreal App::devicePixelRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QString App::buildDateString()
{
    return buildDateString(QStringLiteral(__DATE__));
}

QString App::buildDateString(const QString& compilerDate)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    QString s = compilerDate.simplified();
    s.replace(" ", "/");
    for (int i = 0; i < 12; ++i)
        s.replace(months[i], QString::number(i + 1));
    return s;
}

QDate App::buildDate() const
{
    const QString s = buildDateString();
    qDebug() << "&&&BUILD:" << s;
    const QDate date = QDate::fromString(s, "M/d/yyyy");
    qDebug() << "&&&DATE:" << date;
    return date;
}

QString App::language()
{
    TranslationsManager::instance();
    return m_language;
}

void App::setLanguage(const QString& code) { m_language = code; }

QString App::languageFolder() const
{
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
    m_blender = new BlenderWidget;
    m_blender->setObjectName("MainWidgetBlender");
    m_blender->setParent(widget);
    m_blender->hide();
}

QWidget* App::mainWidget() const { return m_mainWidget; }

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

void App::slotFocusChanged(QWidget*, QWidget*)
{
    if (!m_mainWidget || !m_blender)
        return;
    if (QApplication::activeWindow() == m_mainWidget) {
        m_blender->hide();
    } else {
        m_blender->setFixedSize(m_mainWidget->width(), m_mainWidget->height());
        m_blender->show();
        m_blender->raise();
    }
}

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
    const QString page = m_appPage.isEmpty() ? QString(MakerAddresses::site) : m_appPage;
    QDesktopServices::openUrl(QUrl(page, QUrl::TolerantMode));
}

void App::slotCheckUpdate()
{
    qDebug() << "Not implemented";
}

// The dialogs and reminders behind these slots are not part of this build
// yet; until they are, the slots say so in the debug output and do nothing.
void App::slotCallRateReminderInternal() { qDebug() << "App: reminders are not available yet"; }
void App::slotCallRateReminder() { slotCallRateReminderInternal(); }
void App::slotCallTellReminder() { slotCallRateReminderInternal(); }
void App::slotCallJoinReminder() { slotCallRateReminderInternal(); }
void App::slotStartCount() { qDebug() << "App: the start counter is not available yet"; }
void App::slotShowCssEditor() { qDebug() << "App: the style-sheet editor is not available yet"; }
void App::slotContactUs() { qDebug() << "App: the contact mail is not available yet"; }
void App::slotTellFriend() { qDebug() << "App: the tell-a-friend mail is not available yet"; }
void App::slotHelp() { qDebug() << "App: the slide show is not available yet"; }
void App::slotShareApp() { qDebug() << "App: the share dialog is not available yet"; }
void App::slotJoin() { qDebug() << "App: the join dialog is not available yet"; }
void App::slotAbout() { qDebug() << "App: the about box is not available yet"; }

} // namespace QMWidgets
