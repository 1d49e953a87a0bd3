#include "AppTestMain.h"
#include "ModalDriver.h"

#include "MainPage.h"
#include "PromotionEntries.h"

#include <QMWidgets/PromoMenuBar.h>
#include <QMenu>

#include <QMWidgets/HelpDialog.h>

#include <QScreen>
#include <QSettings>

using QMWidgets::App;

class tst_MainPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstStartOpensAtTheMinimumHeight();
    void sizeIsKeptForTheNextStart();
    void hugeStoredSizeFitsTheScreen_data();
    void hugeStoredSizeFitsTheScreen();
    void slideShowIsOfferedAtStart();
    void declinedSlideShowStaysAway();
    void moreMenuListsPromotionsThenShop();
};

void tst_MainPage::init()
{
    App::instance()->settings()->clear();
    App::instance()->setValue("NeverShowItAgain", true);
}

void tst_MainPage::firstStartOpensAtTheMinimumHeight()
{
    MainPage page;
    QCOMPARE(page.size(), QSize(480, 600));
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCOMPARE(App::instance()->value("Width").toInt(), 480);
    QCOMPARE(App::instance()->value("Height").toInt(), 600);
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

STRUMVALE_APP_TEST_MAIN(tst_MainPage)
#include "tst_MainPage.moc"
