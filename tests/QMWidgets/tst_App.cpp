/*
 * Checks the application object: its folders, its settings keys and file, the store or independent
 * build marker, and the rules for screens, dates, languages and links, then the overlay and
 * activation tracking. The tests share one App instance and one settings store for the whole run,
 * and Qt Test runs them in the order of declaration. What one test leaves behind is therefore seen
 * by the next, so several put a value back before they end. The first test needs the untouched
 * state of a fresh home and has to stay first.
 */
#include "AppTestMain.h"

#include <QMWidgets/App.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QWidget>

using QMWidgets::App;

class tst_App : public QObject
{
    Q_OBJECT
private slots:
    void firstStartCreatesHomeFolder();
    void settingsLiveUnderTheApplicationName();
    void settingsReachTheConfigFile();
    void lastFoldersFollowFiles();
    void independentMarkerIsReadFromTheWorkingDirectory();
    void screenRules_data();
    void screenRules();
    void buildDateString_data();
    void buildDateString();
    void languageFolder();
    void legalNoticeAndShareLinks();
    void overlayFollowsTheMainWidget();
    void activationIsTracked();
};

void tst_App::firstStartCreatesHomeFolder()
{
    // run-isolated.sh starts every test on an empty home.
    QVERIFY(App::instance()->noAppFolderExisted());
    // The two calls differ: the one above remembers what was found at start, while this one looks
    // at the folder now, after App has created it.
    QVERIFY(!App::instance()->noAppFolderExists());
    const QString home = QDir::homePath() + "/Strumvale/";
    QCOMPARE(App::instance()->appDataFolder(false), home);
    QVERIFY(QDir(home).exists());
    // Both last folders start out as the home folder. lastFoldersFollowFiles changes them later,
    // so this check has to run before it.
    QCOMPARE(App::instance()->lastOpenFolder(), home);
    QCOMPARE(App::instance()->lastSaveFolder(), home);
    QCOMPARE(App::instance()->resourcesPath(), QString("Resources/"));

    const QString pictures = App::picturesFolder(true);
    QVERIFY(pictures.endsWith("/Halvory/Strumvale/"));
    QVERIFY(QDir(pictures).exists());
}

void tst_App::settingsLiveUnderTheApplicationName()
{
    App* app = App::instance();
    // Nothing is stored yet, so the caller's default comes back. The default 480 is ignored once
    // 640 has been written.
    QCOMPARE(app->value("Width", 480).toInt(), 480);
    app->setValue("Width", 640);
    // settings() gives the bare store without the name prefix, which shows the key that was really
    // written.
    QCOMPARE(app->settings()->value("Strumvale/Width").toInt(), 640);
    QCOMPARE(app->value("Width", 480).toInt(), 640);
    QVERIFY(!app->settings()->contains("Width"));
    QCOMPARE(app->settingsKey("Width"), QString("Strumvale/Width"));

    app->setRawSettingsKeys(true);
    // With raw keys on, "Width" is looked up at the top level, where nothing is stored. The
    // default 1 comes back although 640 still lies under "Strumvale/Width".
    QCOMPARE(app->value("Width", 1).toInt(), 1);
    app->setValue("Width", 7);
    QCOMPARE(app->settings()->value("Width").toInt(), 7);
    QCOMPARE(app->settingsKey("Width"), QString("Width"));
    // The switch belongs to the shared App, so leaving it on would change the keys of the tests
    // that follow.
    app->setRawSettingsKeys(false);
    QCOMPARE(app->value("Width", 480).toInt(), 640);
    app->settings()->remove("Width");
}

void tst_App::settingsReachTheConfigFile()
{
    App::instance()->setValue("AutoReminderCount", 3);
    // QSettings may hold changes in memory for a while; sync() writes them out so that the file
    // can be read right away.
    App::instance()->settings()->sync();
    // The path is the configuration folder, the organisation, then the application. The key prefix
    // appears in the file as the [Strumvale] group.
    const QString path = qEnvironmentVariable("XDG_CONFIG_HOME") + "/Halvory/Strumvale.conf";
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.contains("[Strumvale]"));
    QVERIFY(text.contains("AutoReminderCount=3"));
}

void tst_App::lastFoldersFollowFiles()
{
    App* app = App::instance();
    app->setLastSaveFolderFromFile("/data/music/song.png");
    // The folder is the file's path without its last part and has no closing slash, unlike the
    // home folder used at first.
    QCOMPARE(app->lastSaveFolder(), QString("/data/music"));
    app->setLastOpenFolderFromFile("/data/in/list.ovsettings");
    QCOMPARE(app->lastOpenFolder(), QString("/data/in"));
}

void tst_App::independentMarkerIsReadFromTheWorkingDirectory()
{
    const QString work = QDir::currentPath();
    QVERIFY(App::isStoreBuild());
    QDir().mkpath("Resources");
    // A relative name is resolved against the working directory at each use, so the directory must
    // be set back before remove() can find the marker.
    QFile marker("Resources/independent");
    QVERIFY(marker.open(QIODevice::WriteOnly));
    // Nothing is written: an empty file is enough, as its presence is what counts.
    marker.close();
    QVERIFY(!App::isStoreBuild());

    // The same installation seen from another working directory is a store build.
    QDir().mkpath("elsewhere");
    QVERIFY(QDir::setCurrent("elsewhere"));
    QVERIFY(App::isStoreBuild());
    QVERIFY(QDir::setCurrent(work));
    QVERIFY(marker.remove());
    QVERIFY(App::isStoreBuild());
}

void tst_App::screenRules_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<bool>("small");
    QTest::addColumn<int>("minSide");
    QTest::newRow("short height") << QSize(800, 479) << true << 479;
    QTest::newRow("narrow width") << QSize(479, 800) << true << 479;
    // One side below 480 makes a screen small, whichever side it is. 480 itself is no longer
    // small, and the reported side is the shorter one.
    QTest::newRow("square limit") << QSize(480, 480) << false << 480;
    QTest::newRow("desktop") << QSize(1920, 1080) << false << 1080;
}

void tst_App::screenRules()
{
    QFETCH(QSize, desktop);
    QFETCH(bool, small);
    QFETCH(int, minSide);
    QCOMPARE(App::isSmallScreenSize(desktop), small);
    QCOMPARE(App::minScreenSide(desktop), minSide);
}

void tst_App::buildDateString_data()
{
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("christmas") << "Dec 25 2014" << "12/25/2014" << QDate(2014, 12, 25);
    // The compiler pads a one-digit day with a second space. The result drops the padding and adds
    // no zeros, so it can be read back as "M/d/yyyy".
    QTest::newRow("padded day") << "Jan  1 2015" << "1/1/2015" << QDate(2015, 1, 1);
    QTest::newRow("august") << "Aug  9 2014" << "8/9/2014" << QDate(2014, 8, 9);
}

void tst_App::buildDateString()
{
    QFETCH(QString, compiler);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(App::buildDateString(compiler), text);
    QCOMPARE(QDate::fromString(App::buildDateString(compiler), "M/d/yyyy"), date);
    // And the program's own build date is a real one.
    QVERIFY(App::instance()->buildDate().isValid());
}

void tst_App::languageFolder()
{
    App* app = App::instance();
    app->setLanguage("en");
    // English is the built-in case with no folder of its own; another language gives its code and
    // a slash, ready to put before a file name.
    QCOMPARE(app->languageFolder(), QString());
    app->setLanguage("de");
    QCOMPARE(app->languageFolder(), QString("de/"));
    app->setLanguage("en");
}

void tst_App::legalNoticeAndShareLinks()
{
    App* app = App::instance();
    const QString notice = app->legalNotice();
    QVERIFY(notice.startsWith("<H3>This Application Uses:</H3>Qt 5 Framework<BR><A HREF=\""));
    QVERIFY(notice.endsWith("</A><BR>"));

    app->initShareLinks();
    // The application name appears in lower case, both as the folder and at the start of the
    // page's name.
    QVERIFY(app->facebookShareLink().endsWith("/apps/strumvale/strumvalefacebook.php"));
    QVERIFY(app->twitterShareLink().endsWith("/apps/strumvale/strumvaletwitter.php"));
    QVERIFY(app->vkontakteShareLink().endsWith("/apps/strumvale/strumvalevkontakte.php"));
}

void tst_App::overlayFollowsTheMainWidget()
{
    App* app = App::instance();
    app->slotSetBlendMainWidget(true); // nothing registered yet: must do nothing
    QWidget window;
    window.resize(300, 200);
    app->setMainWidget(&window);
    QWidget* blender = window.findChild<QWidget*>("MainWidgetBlender");
    QVERIFY(blender);
    QVERIFY(blender->isHidden());
    // A child counts as visible only when its window is shown too, so the window has to be shown
    // before the overlay can be checked.
    window.show();
    app->slotSetBlendMainWidget(true);
    QVERIFY(blender->isVisible());
    QCOMPARE(blender->size(), QSize(300, 200));
    app->slotSetBlendMainWidget(false);
    QVERIFY(blender->isHidden());
}

void tst_App::activationIsTracked()
{
    App* app = App::instance();
    QSignalSpy deactivated(app, &App::applicationDeactivated);
    QSignalSpy activated(app, &App::applicationActivated);
    // The events are passed straight to notify(), so the tracking is tested without depending on a
    // window system to change the focus.
    QEvent off(QEvent::ApplicationDeactivate);
    app->notify(app, &off);
    QVERIFY(app->isDeactivated());
    QEvent on(QEvent::ApplicationActivate);
    app->notify(app, &on);
    QVERIFY(!app->isDeactivated());
    QCOMPARE(deactivated.count(), 1);
    QCOMPARE(activated.count(), 1);
}

STRUMVALE_APP_TEST_MAIN(tst_App)
#include "tst_App.moc"
