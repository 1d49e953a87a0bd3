/*
 * Checks a bar of picture buttons with room for a caller's widgets between them, and the two menus
 * that hang on it: the More menu, which the caller fills, and the app button's menu, which comes
 * filled. Helpers read the displayed row and the visible menu entries as lists of names, so whole
 * states can be compared at once. Opened links are read from m_catcher, which init() empties
 * before each test function. The promotion setting lives in the shared App object and has to be
 * put back after use.
 */
#include "AppTestMain.h"
#include "UrlCatcher.h"

#include <QMWidgets/AppButton.h>
#include <QMWidgets/AppMenu.h>
#include <QMWidgets/MakerAddresses.h>
#include <QMWidgets/PromoMainPage.h>
#include <QMWidgets/PromoMenuBar.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using QMWidgets::App;
using QMWidgets::AppButton;
using QMWidgets::PromoMenuBar;

namespace {

// Gives null for a name no button has; the names used here are all checked by the buttons() table.
QPushButton* button(const PromoMenuBar& bar, const char* name)
{
    return bar.findChild<QPushButton*>(name);
}

// Names of the buttons a shown bar displays, left to right.
QStringList visibleRow(const PromoMenuBar& bar)
{
    QList<QPushButton*> shown;
    // Only direct children count, so a button inside a widget that the caller added to the bar
    // stays out of the row.
    for (QPushButton* b : bar.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A child is visible only when its window is, so the bar must be shown before this helper
        // is called.
        if (b->isVisible())
            shown << b;
    }
    // findChildren() knows nothing of positions, so the order on screen comes from the x
    // coordinates, which are settled once the layout has run.
    std::sort(shown.begin(), shown.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList names;
    for (QPushButton* b : shown)
        names << b->objectName();
    return names;
}

QStringList visibleAppMenu(const PromoMenuBar& bar)
{
    QStringList texts;
    // An action's visibility is its own flag, so the menu can be read without being opened.
    for (const QAction* action : bar.findChild<AppButton*>("AppButton")->appMenu()->actions()) {
        // Separators become "-", so their places are compared too.
        if (action->isVisible())
            texts << (action->isSeparator() ? QString("-") : action->text());
    }
    return texts;
}

} // namespace

class tst_PromoMenuBar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void buttons_data();
    void buttons();
    void rowAndWidgetGroups();
    void buttonsReachTheApp();
    void linkEntries();
    void moreMenuInCallOrder();
    void hideOperations_data();
    void hideOperations();
    void promotionFree();
    void promoMainPage();

private:
    UrlCatcher m_catcher;
};

void tst_PromoMenuBar::init() { m_catcher.clear(); }

void tst_PromoMenuBar::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTip");
    // Whether the button starts hidden in a newly built bar, before any hide operation.
    QTest::addColumn<bool>("hidden");
    QTest::newRow("intro") << "IntroButton" << "Introduction" << false;
    QTest::newRow("more") << "MoreButton" << "More" << false;
    QTest::newRow("rate") << "RateButton" << "Rate App" << true;
    QTest::newRow("more apps") << "MoreAppsButton" << "More Apps" << true;
    QTest::newRow("share") << "ShareButton" << "Share" << false;
    QTest::newRow("join") << "JoinButton" << "Join Us" << false;
    QTest::newRow("app menu") << "AppButton" << "App Menu" << false;
}

void tst_PromoMenuBar::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, toolTip);
    QFETCH(bool, hidden);
    PromoMenuBar bar;
    QCOMPARE(bar.objectName(), QString("MenuBar"));
    QPushButton* b = bar.findChild<QPushButton*>(name);
    QVERIFY(b);
    // visibleRow() looks at direct children only and relies on this.
    QCOMPARE(b->parentWidget(), static_cast<QWidget*>(&bar));
    QCOMPARE(b->toolTip(), toolTip);
    QVERIFY(b->isFlat());
    // Equal minimum and maximum make the size fixed; the positions in rowAndWidgetGroups() are
    // worked out from these 60 pixels.
    QCOMPARE(b->minimumSize(), QSize(60, 32));
    QCOMPARE(b->maximumSize(), QSize(60, 32));
    // The bar is never shown here, so isVisible() would be false for every button. isHidden()
    // tells which ones were hidden themselves.
    QCOMPARE(b->isHidden(), hidden);
    // Pictures come from the style sheet, never from the button.
    QVERIFY(b->text().isEmpty());
    QVERIFY(b->icon().isNull());
}

void tst_PromoMenuBar::rowAndWidgetGroups()
{
    PromoMenuBar bar;
    auto* centre = new QLabel("centre");
    auto* right = new QLabel("right");
    bar.addCenterWidget(centre);
    bar.addRightWidget(right);
    // Wider than the buttons and labels need, so the stretches have space to share out.
    bar.resize(800, 42);
    bar.show();
    // The positions below are those the layout gives the bar when it is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    // RateButton and MoreAppsButton are missing because they start hidden.
    QCOMPARE(visibleRow(bar),
             (QStringList{ "MoreButton", "IntroButton", "ShareButton", "JoinButton", "AppButton" }));
    QCOMPARE(button(bar, "MoreButton")->x(), 5);
    // right() is the last pixel inside the widget, not the one after it: in a bar 800 wide with a
    // margin of 5 it is 800 - 1 - 5 = 794.
    QCOMPARE(button(bar, "AppButton")->geometry().right(), bar.width() - 1 - 5);
    QVERIFY(button(bar, "MoreButton")->geometry().right() < centre->x());
    QVERIFY(centre->geometry().right() < right->x());
    // The right group touches the Introduction button without a gap: the first pixel after the one
    // is the x of the other.
    QCOMPARE(right->geometry().right() + 1, button(bar, "IntroButton")->x());
    // The centre group sits in the middle between the two stretches.
    QVERIFY(qAbs(centre->geometry().center().x() - (5 + 60 + right->x()) / 2) <= 2);

    QMenu* more = bar.moreMenu();
    QVERIFY(more);
    QCOMPARE(button(bar, "MoreButton")->menu(), more);
    // The menu is there from the start, but entries come only from the caller.
    QVERIFY(more->actions().isEmpty());
}

void tst_PromoMenuBar::buttonsReachTheApp()
{
    PromoMenuBar bar;
    // The hidden more-apps button still answers a click with the maker's page.
    button(bar, "MoreAppsButton")->click();
    QCOMPARE(m_catcher.urls, (QList<QUrl>{ QUrl(QString(QMWidgets::MakerAddresses::site) + "/apps") }));

    // Buttons with dialogs behind them are checked by their connections.
    QObject* app = qApp;
    // disconnect() returns true only if the connection existed, so it proves the link without
    // running the slot. It also takes the connection away, which is harmless as the bar lives only
    // for this test.
    QVERIFY(QObject::disconnect(button(bar, "IntroButton"), SIGNAL(clicked()), app, SLOT(slotHelp())));
    QVERIFY(QObject::disconnect(button(bar, "RateButton"), SIGNAL(clicked()), app, SLOT(slotRateApp())));
    QVERIFY(QObject::disconnect(button(bar, "ShareButton"), SIGNAL(clicked()), app, SLOT(slotShareApp())));
    QVERIFY(QObject::disconnect(button(bar, "JoinButton"), SIGNAL(clicked()), app, SLOT(slotJoin())));
    // Quitting hangs on the app button's own quitPressed signal, not on clicked.
    QVERIFY(QObject::disconnect(bar.findChild<AppButton*>("AppButton"), SIGNAL(quitPressed()), app, SLOT(quit())));
    // The More button only opens its menu.
    QVERIFY(!QObject::disconnect(button(bar, "MoreButton"), SIGNAL(clicked()), app, nullptr));
}

void tst_PromoMenuBar::linkEntries()
{
    PromoMenuBar bar;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    bar.addUrlAction(picture, "Tuner & Co", "http://apps.example.org/tuner");
    // Same text and address as the entry before: repeated entries are kept, not merged. Only the
    // picture is missing.
    bar.addUrlAction(QPixmap(), "Tuner & Co", "http://apps.example.org/tuner");
    // The space is left raw on purpose, to see it encoded when the link is opened.
    bar.addUrlAction(QPixmap(), "Metronome", "http://apps.example.org/metronome?x=a b");
    bar.addStoreApp(picture, "Piano Chords", "Piano-Chords-PRO", "id123ABC");
    // The same entries from an icon rather than a picture.
    bar.addUrlAction(QIcon(picture), "Banjo", "http://apps.example.org/banjo");
    bar.addStoreApp(QIcon(picture), "Piano Chords", "Piano-Chords-PRO", "id123ABC");

    const QList<QAction*> entries = bar.moreMenu()->actions();
    QCOMPARE(entries.size(), 6);
    // The & comes back as it was passed, neither doubled nor removed.
    QCOMPARE(entries.at(0)->text(), QString("Tuner & Co"));
    QVERIFY(!entries.at(0)->icon().isNull());
    // An empty picture gives an entry with no icon at all.
    QVERIFY(entries.at(1)->icon().isNull());
    // Triggered in menu order, so position n in m_catcher.urls belongs to entry n.
    for (QAction* action : entries)
        action->trigger();

    // The name is put in lower case, "Piano-Chords-PRO" as "piano-chords-pro", while the id keeps
    // its capitals.
    const QString store = QString("https://") + QMWidgets::MakerAddresses::appStoreHost
                          + "/app/piano-chords-pro/id123ABC?ls=1&mt=12";
    QCOMPARE(m_catcher.urls.size(), 6);
    QCOMPARE(m_catcher.urls.at(0), QUrl("http://apps.example.org/tuner"));
    QCOMPARE(m_catcher.urls.at(1), QUrl("http://apps.example.org/tuner"));
    // Compared in encoded form, where the space has to read %20; a comparison of decoded text
    // would not show it.
    QCOMPARE(m_catcher.urls.at(2).toEncoded(), QByteArray("http://apps.example.org/metronome?x=a%20b"));
    QCOMPARE(m_catcher.urls.at(3).toString(), store);
    QCOMPARE(m_catcher.urls.at(4), QUrl("http://apps.example.org/banjo"));
    QCOMPARE(m_catcher.urls.at(5).toString(), store);
    // Looks at a pixel in the middle, since an icon that is merely not null could still be the
    // wrong one.
    QCOMPARE(entries.at(4)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // The static function gives the same text as the link opened by the entry, so both ways of
    // getting it agree.
    QCOMPARE(PromoMenuBar::storeAppLink("Piano-Chords-PRO", "id123ABC"), store);
}

void tst_PromoMenuBar::moreMenuInCallOrder()
{
    PromoMenuBar bar;
    // Lives on the stack and is declared after the bar, so it is destroyed first and takes itself
    // out of the menu.
    QAction own("Own entry");
    bar.addUrlAction(QPixmap(), "First", "http://apps.example.org/first");
    bar.addSeparator();
    bar.addAction(&own);
    bar.addMoreAppsAction();

    const QList<QAction*> entries = bar.moreMenu()->actions();
    QStringList texts;
    for (const QAction* action : entries)
        texts << (action->isSeparator() ? QString("-") : action->text());
    // addSeparator() accounts for the first "-"; the other two come from addMoreAppsAction(),
    // which sets its entry between separators.
    QCOMPARE(texts, (QStringList{ "First", "-", "Own entry", "-", "More Apps", "-" }));
    // The bar must not become the owner of a caller's action. With a parent set, whoever owned it
    // could delete it a second time.
    QVERIFY(!own.parent());
    QVERIFY(!entries.at(4)->icon().isNull());
    // Position 4 is "More Apps", counting the separators at 1 and 3.
    entries.at(4)->trigger();
    QCOMPARE(m_catcher.urls, (QList<QUrl>{ QUrl(QString(QMWidgets::MakerAddresses::site) + "/apps") }));
}

void tst_PromoMenuBar::hideOperations_data()
{
    QTest::addColumn<QString>("operation");
    // Both lists give the state after the operation, so each row also says what has to stay.
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QStringList>("appMenu");
    const QStringList fullRow{ "MoreButton", "IntroButton", "ShareButton", "JoinButton", "AppButton" };
    // A fresh test sandbox has no distribution marker: a store build.
    const QStringList fullMenu{ "Rate this App", "Share", "Join Us", "More Apps", "Contact Us",
                                "Support Page", "About", "-", "Quit" };
    // Takes the list by value, so the full lists stay whole for the rows that follow.
    auto without = [](QStringList list, const QString& item) { list.removeAll(item); return list; };

    QTest::newRow("support page") << "hideSupportPage" << fullRow << without(fullMenu, "Support Page");
    // The app menu has no entry for the introduction, so this and the button-only operation have
    // the same result.
    QTest::newRow("intro") << "hideIntro" << without(fullRow, "IntroButton") << fullMenu;
    QTest::newRow("intro button") << "hideIntroButton" << without(fullRow, "IntroButton") << fullMenu;
    QTest::newRow("more") << "hideMore" << without(fullRow, "MoreButton") << fullMenu;
    QTest::newRow("more button") << "hideMoreButton" << without(fullRow, "MoreButton") << fullMenu;
    // The rate button is hidden from the start, so only the menu entry can go. More Apps below
    // behaves the same way.
    QTest::newRow("rate") << "hideRate" << fullRow << without(fullMenu, "Rate this App");
    // Nothing visible changes, but the row still matters: the menu entry must survive an operation
    // meant for the button alone.
    QTest::newRow("rate button") << "hideRateButton" << fullRow << fullMenu;
    QTest::newRow("more apps") << "hideMoreApps" << fullRow << without(fullMenu, "More Apps");
    QTest::newRow("more apps button") << "hideMoreAppsButton" << fullRow << fullMenu;
    // Takes away both the button and the menu entry, while hideShareButton leaves the entry. The
    // two join operations differ in the same way.
    QTest::newRow("share") << "hideShare" << without(fullRow, "ShareButton") << without(fullMenu, "Share");
    QTest::newRow("share button") << "hideShareButton" << without(fullRow, "ShareButton") << fullMenu;
    QTest::newRow("join") << "hideJoin" << without(fullRow, "JoinButton") << without(fullMenu, "Join Us");
    QTest::newRow("join button") << "hideJoinButton" << without(fullRow, "JoinButton") << fullMenu;
}

void tst_PromoMenuBar::hideOperations()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, row);
    QFETCH(QStringList, appMenu);

    PromoMenuBar bar;
    bar.resize(600, 42);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The table carries operations as text, which also names them in a failure message; this map
    // turns the text into the member function to call.
    const std::map<QString, void (PromoMenuBar::*)()> operations = {
        { "hideSupportPage", &PromoMenuBar::hideSupportPage },
        { "hideIntro", &PromoMenuBar::hideIntro },
        { "hideIntroButton", &PromoMenuBar::hideIntroButton },
        { "hideMore", &PromoMenuBar::hideMore },
        { "hideMoreButton", &PromoMenuBar::hideMoreButton },
        { "hideRate", &PromoMenuBar::hideRate },
        { "hideRateButton", &PromoMenuBar::hideRateButton },
        { "hideMoreApps", &PromoMenuBar::hideMoreApps },
        { "hideMoreAppsButton", &PromoMenuBar::hideMoreAppsButton },
        { "hideShare", &PromoMenuBar::hideShare },
        { "hideShareButton", &PromoMenuBar::hideShareButton },
        { "hideJoin", &PromoMenuBar::hideJoin },
        { "hideJoinButton", &PromoMenuBar::hideJoinButton },
    };
    // at() throws for a name missing from the map, where operator[] would add a null pointer and
    // the call would go through it.
    const auto hide = operations.at(operation);
    // A second call changes nothing.
    (bar.*hide)();
    (bar.*hide)();
    // Lets the layout work through what hiding has posted before the positions are read.
    QCoreApplication::processEvents();
    QCOMPARE(visibleRow(bar), row);
    QCOMPARE(visibleAppMenu(bar), appMenu);
}

void tst_PromoMenuBar::promotionFree()
{
    // Set only while the bar is built and put back straight after, so later tests see the normal
    // state. The bar is shown after that and still lacks its promotion, so the setting counts at
    // construction.
    App::instance()->setPromotionFree(true);
    PromoMenuBar bar;
    App::instance()->setPromotionFree(false);
    bar.resize(600, 42);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QCOMPARE(visibleRow(bar), QStringList{ "IntroButton" });
    // Of the nine entries in the full menu the five for rating, sharing, joining, more apps and
    // support are gone. The separator before Quit stays.
    QCOMPARE(visibleAppMenu(bar), (QStringList{ "Contact Us", "About", "-", "Quit" }));
}

void tst_PromoMenuBar::promoMainPage()
{
    QMWidgets::PromoMainPage page;
    PromoMenuBar* bar = page.promoMenuBar();
    QVERIFY(bar);
    // The page makes the bar but neither takes it as a child nor lays it out, so placing it is
    // left to the code that uses the page.
    QVERIFY(!bar->parent());
    QVERIFY(page.objectName().isEmpty());
    QVERIFY(!page.layout());
    // Left out of any layout, the bar still goes with the page (checked by
    // the leak sanitizer where it runs).
}

STRUMVALE_APP_TEST_MAIN(tst_PromoMenuBar)
#include "tst_PromoMenuBar.moc"
