#include "AccessibleNames.h"
#include "AppTestMain.h"
#include "LaidOut.h"
#include "ModalDriver.h"

#include "MainPage.h"
#include "PromotionEntries.h"

#include <QMMusic/AppStyleSheet.h>
#include <QMWidgets/PromoMenuBar.h>
#include <QMenu>

#include <QMWidgets/HelpDialog.h>
#include <QMWidgets/WindowFit.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QSettings>

using QMWidgets::App;

class tst_MainPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstStartOpensAtTheDefaultSize();
    void firstWindowPerScreen_data();
    void firstWindowPerScreen();
    void sizeIsKeptForTheNextStart();
    void hugeStoredSizeFitsTheScreen_data();
    void hugeStoredSizeFitsTheScreen();
    void slideShowIsOfferedAtStart();
    void declinedSlideShowStaysAway();
    void moreMenuListsPromotionsThenShop();
    void opensInsideSmallScreens_data();
    void opensInsideSmallScreens();
    void everyButtonHasAnAccessibleName();
    void buttonMenusOpenBesideTheirButtons_data();
    void buttonMenusOpenBesideTheirButtons();
    void tallMenuStaysClearOfButtonAndTitleBar_data();
    void tallMenuStaysClearOfButtonAndTitleBar();
};

void tst_MainPage::init()
{
    App::instance()->settings()->clear();
    App::instance()->setValue("NeverShowItAgain", true);
}

void tst_MainPage::firstStartOpensAtTheDefaultSize()
{
    // The stored default is 480 x 560; the page's 400 x 600 minimum raises
    // it to 600 on a screen that holds that (the test screen is 800 x 600
    // without frames).
    MainPage page;
    QCOMPARE(page.size(), QSize(480, 600));
    QCOMPARE(page.minimumSize(), QSize(400, 600));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(App::instance()->value("Width").toInt(), 480);
    QCOMPARE(App::instance()->value("Height").toInt(), 600);
}

// The first start on the screens desktops have, as the window fitter sees
// them (logical pixels, less a panel, with a title bar of 40): the window
// opens at 480 x 600 with its 400 x 600 minimum wherever the screen holds
// them, and lowered to what it holds where it does not. Every part of the
// page stays whole and apart, reached by scrolling where the window is
// shorter than the page.
void tst_MainPage::firstWindowPerScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("minimum");
    QTest::newRow("1920 x 1080 at 100 %") << QRect(0, 0, 1920, 1040) << QSize(480, 600) << QSize(400, 600);
    QTest::newRow("1920 x 1080 at 125 %") << QRect(0, 0, 1536, 832) << QSize(480, 600) << QSize(400, 600);
    QTest::newRow("1920 x 1080 at 200 %") << QRect(0, 0, 960, 520) << QSize(480, 472) << QSize(400, 472);
    QTest::newRow("1366 x 768 at 125 %") << QRect(0, 0, 1093, 582) << QSize(480, 534) << QSize(400, 534);
}

void tst_MainPage::firstWindowPerScreen()
{
    QFETCH(QRect, available);
    QFETCH(QSize, size);
    QFETCH(QSize, minimum);
    const QMargins frame(8, 40, 8, 8);
    QMMusic::applyAppStyleSheet();
    QMWidgets::WindowFit::setRoomForTesting({available, frame});
    MainPage page;
    page.show();
    const bool exposed = QTest::qWaitForWindowExposed(&page);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QMWidgets::WindowFit::setRoomForTesting({});
    const QSize shownSize = page.size();
    const QSize shownMinimum = page.minimumSize();
    QStringList faults;
    checkLaidOut(&page, faults);
    qApp->setStyleSheet(QString());
    QVERIFY(exposed);
    QCOMPARE(shownSize, size);
    QCOMPARE(shownMinimum, minimum);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    QCOMPARE(App::instance()->value("Height").toInt(), size.height());
}

void tst_MainPage::sizeIsKeptForTheNextStart()
{
    {
        MainPage page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Within the test screen (800 x 600; the window is at least 600 high).
        page.resize(700, 600);
        QTRY_COMPARE(App::instance()->value("Width").toInt(), 700);
        QCOMPARE(App::instance()->value("Height").toInt(), 600);
    }
    MainPage next;
    QCOMPARE(next.size(), QSize(700, 600));

    // A value that is not a number gives way to the minimum size.
    App::instance()->setValue("Width", "wide");
    MainPage odd;
    QCOMPARE(odd.size(), QSize(400, 600));
}

void tst_MainPage::hugeStoredSizeFitsTheScreen_data()
{
    QTest::addColumn<QVariant>("width");
    QTest::addColumn<QVariant>("height");
    QTest::newRow("largest int") << QVariant(2147483647) << QVariant(2147483647);
    QTest::newRow("huge width") << QVariant(1000000) << QVariant(560);
    QTest::newRow("huge height") << QVariant(480) << QVariant(1000000);
    QTest::newRow("as text") << QVariant("2147483647") << QVariant("99999999");
    QTest::newRow("negative") << QVariant(-2147483647) << QVariant(-5);
}

void tst_MainPage::hugeStoredSizeFitsTheScreen()
{
    QFETCH(QVariant, width);
    QFETCH(QVariant, height);
    App::instance()->setValue("Width", width);
    App::instance()->setValue("Height", height);
    const QSize screen = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();

    MainPage page;
    QVERIFY(page.width() <= screen.width());
    QVERIFY(page.height() <= qMax(screen.height(), page.minimumSizeHint().height()));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // What is stored for the next start fits too, whatever the window is.
    page.resize(screen + QSize(300, 300));
    QTRY_COMPARE(page.size(), screen + QSize(300, 300));
    QCoreApplication::processEvents();
    QVERIFY(App::instance()->value("Width").toInt() <= screen.width());
    QVERIFY(App::instance()->value("Width").toInt() > 0);
    QVERIFY(App::instance()->value("Height").toInt() <= screen.height());
    QVERIFY(App::instance()->value("Height").toInt() > 0);
}

void tst_MainPage::slideShowIsOfferedAtStart()
{
    App::instance()->settings()->remove("Strumvale/NeverShowItAgain");
    QString shown;
    QPointer<QTimer> driver = whenModal([&shown](QWidget* modal) {
        shown = modal->metaObject()->className();
        modal->close();
    });
    MainPage page;
    page.show();
    QTRY_COMPARE_WITH_TIMEOUT(shown, QString("QMWidgets::HelpDialog"), 5000);
}

void tst_MainPage::declinedSlideShowStaysAway()
{
    bool shown = false;
    QPointer<QTimer> driver = whenModal([&shown](QWidget* modal) {
        shown = true;
        modal->close();
    }, nullptr, 1500);
    MainPage page;
    page.show();
    QTest::qWait(1000);
    QVERIFY(!shown);
    delete driver;
}

void tst_MainPage::moreMenuListsPromotionsThenShop()
{
    MainPage page;
    addPromotionEntries(page.promoMenuBar());
    page.createShop();
    QString shape;
    for (QAction* action : page.promoMenuBar()->moreMenu()->actions()) {
        if (action->isSeparator())
            shape += '-';
        else
            shape += action->icon().pixmap(16, 16).isNull() ? '?' : 'o';
    }
    // Six links, separator, store entry, two links; then separator, five
    // shop entries, separator, the encyclopedia: every entry with its icon.
    QCOMPARE(shape, QString("oooooo-ooo-ooooo-o"));
    const QList<QAction*> actions = page.promoMenuBar()->moreMenu()->actions();
    QCOMPARE(actions.last()->text(), QString("Wikipedia"));
}


// The window opens inside the screen, title bar and all, whatever size the
// last run stored, on the small screens a desktop has; its content fits the
// smallest of them as it is.
void tst_MainPage::opensInsideSmallScreens_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<bool>("contentFits");
    const QRect laptopAt125(0, 0, 1093, 582);  // 1366 x 768 at 125 %, less a panel
    const QRect fullHdAt150(0, 0, 1280, 693);
    const QRect fullHdAt200(0, 0, 960, 520);
    QTest::newRow("1366 x 768 at 125 %, first start") << laptopAt125 << QSize() << true;
    QTest::newRow("1366 x 768 at 125 %, stored on a larger screen") << laptopAt125 << QSize(1200, 1000) << true;
    QTest::newRow("1920 x 1080 at 150 %, first start") << fullHdAt150 << QSize() << true;
    QTest::newRow("1920 x 1080 at 200 %, first start") << fullHdAt200 << QSize() << true;
    QTest::newRow("1920 x 1080 at 200 %, stored at 100 %") << fullHdAt200 << QSize(960, 1200) << true;
}

void tst_MainPage::opensInsideSmallScreens()
{
    QFETCH(QRect, available);
    QFETCH(QSize, stored);
    QFETCH(bool, contentFits);
    const QMargins frame(8, 40, 8, 8);
    if (stored.isValid()) {
        App::instance()->setValue("Width", stored.width());
        App::instance()->setValue("Height", stored.height());
    }
    // Measured as the program shows it, in its style sheet.
    QMMusic::applyAppStyleSheet();
    QMWidgets::WindowFit::setRoomForTesting({available, frame});
    MainPage page;
    const QSize largest = QMWidgets::WindowFit::largestClientSize({available, frame});
    if (contentFits) {
        const QSize natural = page.minimumSize().expandedTo(page.minimumSizeHint());
        QVERIFY2(natural.width() <= largest.width() && natural.height() <= largest.height(),
                 qPrintable(QString("needs %1 x %2").arg(natural.width()).arg(natural.height())));
    }
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTRY_VERIFY2(available.contains(QRect(page.pos(), page.size().grownBy(frame))),
                 qPrintable(QString("%1 x %2 at %3, %4").arg(page.width()).arg(page.height()).arg(page.x()).arg(page.y())));
    QMWidgets::WindowFit::setRoomForTesting({});
    // Every part whole and apart, in the window as it opened and laid out.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QStringList faults;
    checkLaidOut(&page, faults);
    qApp->setStyleSheet(QString());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    // What the next start opens at fits this screen too.
    QCoreApplication::processEvents();
    QVERIFY(App::instance()->value("Height").toInt() <= largest.height());
}

// A screen reader names every button of the window, the transposer's and
// the promotion bar's included, with a chord in the strip.
void tst_MainPage::everyButtonHasAnAccessibleName()
{
    MainPage page;
    page.createShop();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    for (QPushButton* button : page.findChildren<QPushButton*>("PushButtonAdd"))
        button->click();
    QCoreApplication::processEvents();
    QVERIFY(visibleButtons(&page) > 40);
    QVERIFY2(unnamedButtons(&page).isEmpty(), qPrintable(unnamedButtons(&page).join("; ")));
}

void tst_MainPage::buttonMenusOpenBesideTheirButtons_data()
{
    QTest::addColumn<QString>("button");    // its object name, or its menu's
    QTest::addColumn<QString>("aligned");   // "right", "left", or the side nearer the window's middle
    QTest::addColumn<bool>("atScreenEdge"); // the window against the screen's right edge
    QTest::newRow("application menu") << "AppButton" << "right" << false;
    QTest::newRow("application menu, window at the right") << "AppButton" << "right" << true;
    QTest::newRow("More menu") << "MoreButton" << "left" << false;
    QTest::newRow("More menu, window at the right") << "MoreButton" << "left" << true;
    QTest::newRow("transposer's menu, window at the right") << "TransposerMenu" << "nearer" << true;
    QTest::newRow("favourites menu, window at the right") << "FavoritesMenu" << "nearer" << true;
}

// A menu opened from a button opens under it, aligned to the button's side
// nearest the window's middle, inside the window and the screen: the "≡"
// menu, left-aligned under a button at the right edge, reached past the
// window, and past the screen where the window stood at its right.
void tst_MainPage::buttonMenusOpenBesideTheirButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, aligned);
    QFETCH(bool, atScreenEdge);
    QMMusic::applyAppStyleSheet();
    MainPage page;
    addPromotionEntries(page.promoMenuBar());
    page.createShop();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    page.move(atScreenEdge ? screen.right() + 1 - page.width() : screen.left() + 10, screen.top());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // A chord in the strip, so that the transposer's menus open.
    for (QPushButton* add : page.findChildren<QPushButton*>("PushButtonAdd"))
        add->click();
    QPushButton* opener = page.findChild<QPushButton*>(button);
    for (QPushButton* b : page.findChildren<QPushButton*>())
        if (!opener && b->menu() && b->menu()->objectName() == button)
            opener = b;
    QVERIFY2(opener && opener->menu() && opener->isEnabled(), qPrintable(button));
    QRect menu, under, window;
    QTimer::singleShot(100, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menu = popup->geometry();
            under = QRect(opener->mapToGlobal(QPoint(0, 0)), opener->size());
            window = QRect(page.mapToGlobal(QPoint(0, 0)), page.size());
            popup->close();
        }
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    qApp->setStyleSheet(QString());
    QVERIFY(!menu.isEmpty());
    const QString where = QString("menu %1..%2 x %3..%4, button %5..%6, window %7..%8, screen %9..%10")
                              .arg(menu.left()).arg(menu.right()).arg(menu.top()).arg(menu.bottom())
                              .arg(under.left()).arg(under.right()).arg(window.left()).arg(window.right())
                              .arg(screen.left()).arg(screen.right());
    QVERIFY2(screen.contains(menu), qPrintable(where));
    if (menu.width() <= window.width())
        QVERIFY2(menu.left() >= window.left() && menu.right() <= window.right(), qPrintable(where));
    // Never over its button.
    QVERIFY2(!menu.intersects(under), qPrintable(where));
    // Under the button, or over it where the screen has no room below,
    // aligned with it; a menu taller than either room opens beside it.
    if (menu.height() <= screen.bottom() - under.bottom() || menu.height() <= under.top() - screen.top()) {
        QVERIFY2(menu.top() == under.bottom() + 1 || menu.bottom() == under.top() - 1, qPrintable(where));
        const bool rightAligned = aligned == "right" || (aligned == "nearer" && under.center().x() > window.center().x());
        if (rightAligned)
            QVERIFY2(menu.right() == under.right(), qPrintable(where));
        else
            QVERIFY2(menu.left() == under.left(), qPrintable(where));
    } else {
        QVERIFY2(menu.left() == under.right() + 1 || menu.right() == under.left() - 1, qPrintable(where));
    }
}

// The transposer's 22 entries are taller than the room above or below its
// button on a short screen (1920 x 1080 at 200 %): the menu opens beside the
// button, every entry on it, over neither the button nor the title bar.
void tst_MainPage::tallMenuStaysClearOfButtonAndTitleBar_data()
{
    QTest::addColumn<QRect>("available");
    QTest::newRow("1920 x 1080 at 200 %") << QRect(0, 0, 960, 520);
    QTest::newRow("1366 x 768 at 125 %") << QRect(0, 0, 1093, 582);
    QTest::newRow("1920 x 1080 at 100 %") << QRect(0, 0, 1920, 1040);
}

void tst_MainPage::tallMenuStaysClearOfButtonAndTitleBar()
{
    QFETCH(QRect, available);
    const QMargins frame(8, 40, 8, 8);
    QMMusic::applyAppStyleSheet();
    QMWidgets::WindowFit::setRoomForTesting({available, frame});
    MainPage page;
    page.show();
    const bool exposed = QTest::qWaitForWindowExposed(&page);
    for (QPushButton* add : page.findChildren<QPushButton*>("PushButtonAdd"))
        add->click();
    QPushButton* opener = nullptr;
    for (QPushButton* b : page.findChildren<QPushButton*>())
        if (b->menu() && b->menu()->objectName() == "TransposerMenu")
            opener = b;
    QRect menu, button, client;
    QStringList cut;
    if (opener) {
        QTimer::singleShot(100, [&] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menu = popup->geometry();
                button = QRect(opener->mapToGlobal(QPoint(0, 0)), opener->size());
                client = QRect(page.mapToGlobal(QPoint(0, 0)), page.size());
                for (QAction* action : popup->actions())
                    if (!popup->rect().contains(popup->actionGeometry(action)))
                        cut << action->text();
                popup->close();
            }
        });
        QTest::mouseClick(opener, Qt::LeftButton);
    }
    QMWidgets::WindowFit::setRoomForTesting({});
    qApp->setStyleSheet(QString());
    QVERIFY(exposed);
    QVERIFY(opener);
    QVERIFY(!menu.isEmpty());
    const QString where = QString("menu %1,%2 %3x%4, button %5,%6 %7x%8, window top %9")
                              .arg(menu.x()).arg(menu.y()).arg(menu.width()).arg(menu.height())
                              .arg(button.x()).arg(button.y()).arg(button.width()).arg(button.height())
                              .arg(client.top());
    QVERIFY2(available.contains(menu), qPrintable(where));
    QVERIFY2(!menu.intersects(button), qPrintable(where));
    QVERIFY2(menu.top() >= client.top(), qPrintable(where));
    QVERIFY2(cut.isEmpty(), qPrintable(where + ", cut: " + cut.join(", ")));
}

STRUMVALE_APP_TEST_MAIN(tst_MainPage)
#include "tst_MainPage.moc"
