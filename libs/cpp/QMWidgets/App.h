#pragma once

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include "BlenderWidget.h"

#include <memory>

class QSettings;
class QTemporaryDir;

namespace QMWidgets {

class HelpDialog;

// The application object and the system's service hub: settings, folders,
// screen metrics, language, and the slots that menus and buttons reach.
class App : public QApplication
{
    Q_OBJECT
public:
    App(int& argc, char** argv, const QString& organization, const QString& application);
    ~App() override;

    static App* instance();

    // Settings live under "<application name>/<key>" unless raw keys are on.
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void setValue(const QString& key, const QVariant& value);
    QSettings* settings() const;
    // The user's settings file of the program, and the one its
    // organisation's programs share, where QSettings keeps them.
    static QString settingsFilePath(const QString& organization, const QString& application);
    // What the check of the settings files at start set aside, if anything;
    // the user is told once, when the main window is set.
    QStringList damagedSettingsFiles() const;
    // The damaged settings files that could not be repaired on disk (a
    // folder that cannot be written, a full disk). The program runs on what
    // could be read of them; the user is told once, with the others.
    QStringList unrepairedSettingsFiles() const;
    // Settings paths that held no settings file (a named pipe, a folder, a
    // device, a link to nothing or to one of them) and were moved aside at
    // start, as their new names; the store made a new file in their place.
    QStringList setAsideSettingsPaths() const;
    // Such paths that could not be moved aside (a folder that cannot be
    // written). They are neither read nor written; the user is told once,
    // with the others.
    QStringList untouchableSettingsPaths() const;
    // The system's settings files (in the folders of XDG_CONFIG_DIRS) that
    // are not read, since they are no regular file, too large or hold what
    // could harm the program. They are not the user's, so they are left as
    // they are; the user is told once, with the others.
    QStringList refusedSystemSettingsPaths() const;
    // Drops the settings store and opens it again from the files, after the
    // same check as at start, as a new start of the program would.
    void reopenSettings();
    // Writes the settings to the disk now. Empty when they arrived, else
    // why not, in words a user can read after "could not be saved: ".
    QString storeSettings();
    void setRawSettingsKeys(bool raw);
    // The key under which value() and setValue() keep `key` in settings().
    QString settingsKey(const QString& key) const;

    // Folders.
    QString resourcesPath() const;
    QString appDataFolder(bool create = true) const;
    QString userFilesFolder(bool create = true) const;
    QString appHomeFolder(bool create = true) const;
    static void ensureFolder(const QString& path);
    static QString dataFolder(bool create = true);
    static QString cacheFolder(bool create = true);
    static QString documentsFolder(bool create = true);
    static QString picturesFolder(bool create = true);
    static QString musicFolder(bool create = true);
    static QString moviesFolder(bool create = true);
    QString lastOpenFolder() const;
    void setLastOpenFolderFromFile(const QString& filePath);
    QString lastSaveFolder() const;
    void setLastSaveFolderFromFile(const QString& filePath);
    bool noAppFolderExists() const;
    bool noAppFolderExisted() const;

    // Distribution.
    static bool isStoreBuild();
    bool isIndependentForced() const;

    // Screen metrics.
    static bool isSmallScreen();
    static int minScreenSide();
    static bool isLandscape();
    static bool isPortrait();
    // The same rules for a given desktop size.
    static bool isSmallScreenSize(const QSize& desktop);
    static int minScreenSide(const QSize& desktop);
    static qreal devicePixelRatio();
    // A window size no larger than the space the screens leave for
    // windows: a stored size of millions of pixels would blank the window
    // or fail to get a surface. Negative sides become 0, which a window
    // takes as its minimum size.
    static QSize fitToScreen(const QSize& size);

    // Build date, language, library prefix, promotion, legal notice.
    static QString buildDateString();
    static QString buildDateString(const QString& compilerDate);
    QDate buildDate() const;
    QString language();
    void setLanguage(const QString& code);
    QString languageFolder() const;
    QString libraryPath() const;
    void setLibraryPath(const QString& path);
    bool isPromotionFree() const;
    void setPromotionFree(bool on);
    QString legalNotice() const;
    void setLegalNotice(const QString& text);
    bool isDeactivated() const;

    // Main window, share links and slides.
    void setMainWidget(QWidget* widget);
    QWidget* mainWidget() const;
    void initShareLinks();
    QString facebookShareLink() const;
    QString twitterShareLink() const;
    QString vkontakteShareLink() const;
    void setFacebookShareLink(const QString& link);
    void setTwitterShareLink(const QString& link);
    void setVkontakteShareLink(const QString& link);
    void setAppPage(const QString& page);
    void setHelpSlides(const QStringList& files);
    QStringList helpSlides() const;

    // Reminders: kinds 1 rate, 2 tell a friend, 4 join, any of them combined;
    // 8 picks rate on a store build and tell a friend otherwise.
    void scheduleReminder(int period, int kinds);
    void scheduleRateReminder(int period);
    void scheduleTellReminder(int period);
    void scheduleJoinReminder(int period);
    void setReminderPeriod(int period);
    void setReminderDelay(int milliseconds);
    static void showHelpAtStart();

    // Diagnostics and small services.
    static void protocolMessageHandler(QtMsgType type, const QMessageLogContext& context,
                                       const QString& message);
    static void installProtocolMessageHandler();
    static void emptyMessageHandler(QtMsgType type, const QMessageLogContext& context,
                                    const QString& message);
    static void installEmptyMessageHandler();
    // One log line without its line end, as the protocol handler writes it.
    static QString protocolLine(QtMsgType type, const QMessageLogContext& context,
                                const QString& message, const QDateTime& time);
    // The running system for the contact mail ("Linux 6.1"); the static
    // one names a Windows version code ("Win 7", "Win (192)").
    QString osVersionString() const;
    static QString osVersionString(int windowsVersion);
    static void postMousePress(QWidget* widget, int x, int y, Qt::MouseButton button,
                               Qt::MouseButtons buttons);
    static void postMouseRelease(QWidget* widget, int x, int y, Qt::MouseButton button,
                                 Qt::MouseButtons buttons);
    static QPoint clickPoint(QWidget* widget, int x, int y);
    static void simulateClick(QWidget* widget, int x, int y, Qt::MouseButton button,
                              Qt::MouseButtons buttons);
    QString reverseDomainId() const;
    static QWidget* findWidgetByClass(const QString& className);
    static bool isChildOf(QObject* object, QObject* root);
    static bool isAutoUpdateAllowed();
    static bool copyFileIfMissing(const QString& source, const QString& folder, const QString& name);
    bool copyFileToAppFolderIfMissing(const QString& source, const QString& name);

    // Start counter: tells the maker's server once, on the first start of an
    // independent distribution, that the application has been installed.
    void startFirstRunCounter();
    static QString serverBaseUrl();
    static QString fallbackServerBaseUrl();
    // Lets tests send the counter to servers of their own (empty: the
    // maker's) and shorten its waits (1000 ms before the request, abort of
    // each request after 10000 ms).
    void setStartCounterServers(const QString& primaryBase, const QString& fallbackBase);
    void setStartCounterTiming(int requestDelayMs, int abortAfterMs);

    bool notify(QObject* receiver, QEvent* event) override;

signals:
    void applicationActivated();
    void applicationDeactivated();
    void dockClicked();

private slots:
    void slotCallRateReminderInternal();
    void slotCallRateReminder();
    void slotCallTellReminder();
    void slotCallJoinReminder();
    void slotFocusChanged(QWidget* old, QWidget* now);
    void slotStartCount();

public slots:
    void slotShowCssEditor();
    void slotContactUs();
    void slotTellFriend();
    void slotShowMoreApps();
    void slotRateApp();
    void slotSupportPage();
    void slotHelp();
    void slotShareApp();
    void slotJoin();
    void slotAbout();
    void slotSetBlendMainWidget(bool on);
    virtual void slotCheckUpdate();

private:
    void openSettings(const QString& organization, const QString& application);
    void prepareSystemSettings(const QString& organization, const QString& application);
    void repairSettingsFile(const QString& path);
    void tellDamagedSettings();

    QSettings* m_settings = nullptr;
    // Where the store keeps its file when the settings path itself cannot
    // be used: nothing there outlives the run.
    std::unique_ptr<QTemporaryDir> m_settingsStandIn;
    // What the store reads of the system's settings files: a copy of those
    // that passed the check, made at start.
    std::unique_ptr<QTemporaryDir> m_systemSettings;
    QStringList m_refusedSystemSettings;
    QStringList m_damagedSettings;
    QStringList m_unrepairedSettings;
    QStringList m_unrepairedReasons;
    QStringList m_setAsideSettings;
    QStringList m_untouchableSettings;
    QStringList m_notAFileMessages;
    bool m_damagedSettingsTold = false;
    QString m_language;
    bool m_deactivated = false;
    QString m_lastOpenFolder;
    QString m_lastSaveFolder;
    int m_reminderPeriod = 10;
    int m_reminderDelay = 4000;
    // Parented to whatever window was active when it was made, which may go
    // before the App does; made again when that happened.
    QPointer<HelpDialog> m_helpDialog;
    QStringList m_helpSlides;
    int m_reminderKind = 0;
    QString m_facebookShareLink;
    QString m_twitterShareLink;
    QString m_vkontakteShareLink;
    bool m_rawKeys = false;
    QString m_libraryPath;
    // Guarded: the main window and its overlay may go before the App does.
    QPointer<QWidget> m_mainWidget;
    QPointer<BlenderWidget> m_blender;
    QString m_appPage;
    QString m_resourcesFolder;
    bool m_promotionFree = false;
    QString m_legalNotice;
    bool m_noAppFolderExisted = false;
    bool m_independentForced = false;
    QString m_counterServer;
    QString m_counterFallbackServer;
    int m_counterRequestDelay = 1000;
    int m_counterAbortAfter = 10000;
};

} // namespace QMWidgets
