/*
 * Checks the application menu and the button that carries it: which entries each kind of build
 * gets, what hiding leaves, and where a chosen entry leads. The kind of build depends on a marker
 * file and is settled when a menu is constructed, so each test sets the marker first and builds
 * its menu afterwards. Links opened by entries land in a catcher and are compared there. Entries
 * that would open dialogs are not triggered; their connections are checked instead.
 */
#include "AppTestMain.h"
#include "UrlCatcher.h"

#include <QMWidgets/AppButton.h>
#include <QMWidgets/AppMenu.h>
#include <QMWidgets/MakerAddresses.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

using QMWidgets::App;
using QMWidgets::AppButton;
using QMWidgets::AppMenu;

namespace {

// Marks the test's working folder as an independent distribution, or not.
void setIndependent(bool independent)
{
    const QString marker = App::instance()->resourcesPath() + "independent";
    if (independent) {
        QDir().mkpath(App::instance()->resourcesPath());
        QFile file(marker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QFile::remove(marker);
    }
    // Confirms that App sees the change before a menu is built on it.
    QCOMPARE(App::isStoreBuild(), !independent);
}

// A separator is listed as "-", so its place among the entries is compared too.
QStringList entryTexts(const QMenu* menu, bool visibleOnly = false)
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (visibleOnly && !action->isVisible())
            continue;
        texts << (action->isSeparator() ? QString("-") : action->text());
    }
    return texts;
}

// Matches the exact text and gives null when there is none. Callers use the result directly, so
// they may ask only for entries that the current build has.
QAction* entry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class tst_AppMenu : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entriesPerBuild_data();
    void entriesPerBuild();
    void hideOperations_data();
    void hideOperations();
    void quitIsRelayedOnly();
    void entriesReachTheApp();

private:
    UrlCatcher m_catcher;
};

// Runs before each test and each data row, so links caught earlier cannot upset the counts.
void tst_AppMenu::init() { m_catcher.clear(); }
// Runs after failed tests too, so the next one starts as a store build whatever this one set.
void tst_AppMenu::cleanup() { setIndependent(false); }

void tst_AppMenu::entriesPerBuild_data()
{
    QTest::addColumn<bool>("independent");
    QTest::addColumn<QStringList>("texts");
    // The store list opens with the rate entry. The independent list has no such entry and gains
    // "Check Updates" just before "About", so both have the same length.
    QTest::newRow("store") << false
        << QStringList{ "Rate this App", "Share", "Join Us", "More Apps", "Contact Us",
                        "Support Page", "About", "-", "Quit" };
    QTest::newRow("independent") << true
        << QStringList{ "Share", "Join Us", "More Apps", "Contact Us", "Support Page",
                        "Check Updates", "About", "-", "Quit" };
}

void tst_AppMenu::entriesPerBuild()
{
    QFETCH(bool, independent);
    QFETCH(QStringList, texts);
    setIndependent(independent);

    AppButton button;
    const AppMenu* menu = button.appMenu();
    QCOMPARE(button.menu(), menu);
    QCOMPARE(entryTexts(menu), texts);

    // Every entry but "Quit" shows its picture; the About picture is the
    // application's own icon, which only the program itself compiles in.
    for (const QAction* action : menu->actions()) {
        const QString text = action->text();
        if (action->isSeparator() || text == "Quit" || text == "About")
            continue;
        // The null check comes first because an icon without a picture has no size to compare.
        QVERIFY2(!action->icon().isNull(), qPrintable(text));
        // Wide bar pictures used here show square, not squeezed.
        const QSize size = action->icon().availableSizes().value(0);
        QVERIFY2(size.width() == size.height(), qPrintable(text));
    }
    QVERIFY(entry(menu, "Quit")->icon().isNull());
}

void tst_AppMenu::hideOperations_data()
{
    QTest::addColumn<bool>("independent");
    QTest::newRow("store") << false;
    QTest::newRow("independent") << true;
}

void tst_AppMenu::hideOperations()
{
    QFETCH(bool, independent);
    setIndependent(independent);

    AppButton button;
    button.hideRate();
    button.hideShare();
    button.hideJoin();
    button.hideMoreApps();
    button.hideSupportPage();
    // Twice changes nothing.
    button.hideRate();
    // Goes to the menu directly, where the call above went through the button; both ways must lead
    // to the same entry.
    button.appMenu()->hideSupportPage();

    // The rate entry of a store build and the update entry of any other are
    // one and the same; contact, about and quit can never be hidden.
    QCOMPARE(entryTexts(button.appMenu(), true), (QStringList{ "Contact Us", "About", "-", "Quit" }));
}

void tst_AppMenu::quitIsRelayedOnly()
{
    AppButton button;
    QSignalSpy menuSpy(button.appMenu(), &AppMenu::quitPressed);
    QSignalSpy buttonSpy(&button, &AppButton::quitPressed);
    QSignalSpy quitSpy(qApp, &QCoreApplication::aboutToQuit);
    // trigger() emits at once, first from the menu and then through the button, so both counts can
    // be read without running events.
    entry(button.appMenu(), "Quit")->trigger();
    QCOMPARE(menuSpy.count(), 1);
    QCOMPARE(buttonSpy.count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(quitSpy.count(), 0);
}

void tst_AppMenu::entriesReachTheApp()
{
    // Built as a store build, which the cleanup of the earlier tests ensures; "Rate this App" is
    // looked up below and exists only there.
    AppMenu menu;
    entry(&menu, "More Apps")->trigger();
    entry(&menu, "Support Page")->trigger();
    const QString site = QMWidgets::MakerAddresses::site;
    // The catcher keeps the links in the order opened, so index 0 belongs to "More Apps" and index
    // 1 to "Support Page".
    QCOMPARE(m_catcher.urls.size(), 2);
    QCOMPARE(m_catcher.urls.at(0), QUrl(site + "/apps"));
    // No application page is set in this test: the maker's site stands in.
    QCOMPARE(m_catcher.urls.at(1), QUrl(site));

    // The entries with dialogs behind them are checked by their connections.
    QObject* app = qApp;
    // disconnect() returns true only if it found a connection to break, so success proves that the
    // entry was wired to this slot. The null signal stands for any signal of the action. The menu
    // is local, so losing its connections affects no other test.
    QVERIFY(QObject::disconnect(entry(&menu, "Share"), nullptr, app, SLOT(slotShareApp())));
    QVERIFY(QObject::disconnect(entry(&menu, "Join Us"), nullptr, app, SLOT(slotJoin())));
    QVERIFY(QObject::disconnect(entry(&menu, "Contact Us"), nullptr, app, SLOT(slotContactUs())));
    QVERIFY(QObject::disconnect(entry(&menu, "About"), nullptr, app, SLOT(slotAbout())));
    QVERIFY(QObject::disconnect(entry(&menu, "Rate this App"), nullptr, app, SLOT(slotRateApp())));

    setIndependent(true);
    // A second menu is needed, as the first was built for a store and has no update entry.
    AppMenu independentMenu;
    QVERIFY(QObject::disconnect(entry(&independentMenu, "Check Updates"), nullptr, app,
                                SLOT(slotCheckUpdate())));
}

STRUMVALE_APP_TEST_MAIN(tst_AppMenu)
#include "tst_AppMenu.moc"
