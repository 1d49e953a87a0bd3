/*
 * Checks how a page's promotion menu receives its shop entries and which links those entries open.
 * TestPage stands in for an instrument page: createShop() sets a banjo or ukulele shop for the
 * chosen locale and then appends the entries to the menu. Triggering an entry, or invoking its
 * slot by name, should open the shop's link, which is read back from m_catcher. That catcher is
 * shared by all the tests, so init() empties it before each one.
 */
#include "AppTestMain.h"
#include "UrlCatcher.h"

#include <QMMusic/BaseMainPage.h>
#include <QMMusic/BanjoShop.h>
#include <QMMusic/UkuleleShop.h>

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

using QMMusic::BaseMainPage;

namespace {

// A page like the instrument pages: the bar on top of its layout, and a shop
// for a locale the test chooses.
class TestPage : public BaseMainPage
{
public:
    explicit TestPage(const QLocale& locale, bool ukulele = false)
        : m_locale(locale)
        , m_ukulele(ukulele)
    {
        // A layout set on the page makes the widgets added to it children of the page, which is
        // why the bar's parent is expected to be the page.
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(promoMenuBar());
        layout->addStretch();
    }

    // The constructor does not call this. A test can therefore fill the bar with promotion entries
    // first and have the shop entries follow them, or leave the shop out. The page is passed to
    // the shop as its parent and so owns it.
    void createShop() override
    {
        if (m_ukulele)
            setShop(new QMMusic::UkuleleShop(m_locale, this));
        else
            setShop(new QMMusic::BanjoShop(m_locale, this));
        addShopActions();
    }

    using BaseMainPage::addShopActions;

private:
    QLocale m_locale;
    bool m_ukulele;
};

// The entries in menu order, with "-" for a separator. shopEntries() also uses the list as a
// filter, so a changed caption must be changed here too.
const QStringList kShopEntries{ "-", "Must Have", "Nice to Have", "Read", "Hear", "See", "-", "Wikipedia" };

QStringList entryTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    return texts;
}

// Leaves out separators and promotion entries and keeps the menu order. One set gives six actions,
// so in a menu with two sets the second begins at index 6.
QList<QAction*> shopEntries(const QMenu* menu)
{
    QList<QAction*> entries;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && kShopEntries.contains(action->text()))
            entries << action;
    }
    return entries;
}

} // namespace

class tst_BaseMainPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void shopEntriesFollowPromotionEntries();
    void slotsDoNothingWithoutShop();
    void entriesOpenTheirLinks();
    void nonAsciiTitleIsPercentEncoded();
    void secondSetWorksToo();

private:
    UrlCatcher m_catcher;
};

void tst_BaseMainPage::init() { m_catcher.clear(); }

void tst_BaseMainPage::shopEntriesFollowPromotionEntries()
{
    TestPage page(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(page.promoMenuBar()->parentWidget(), static_cast<QWidget*>(&page));
    QVERIFY(!page.shop());

    QMWidgets::PromoMenuBar* bar = page.promoMenuBar();
    bar->addUrlAction(QPixmap(), "Ukulele Chords", "http://apps.example.org/ukulele");
    bar->addSeparator();
    bar->addStoreApp(QPixmap(), "Piano Chords", "piano-chords", "id1");
    page.createShop();

    QCOMPARE(entryTexts(bar->moreMenu()),
             (QStringList{ "Ukulele Chords", "-", "Piano Chords" } + kShopEntries));
    QVERIFY(page.shop());
    QCOMPARE(page.shop()->parent(), static_cast<QObject*>(&page));
    for (const QAction* action : shopEntries(bar->moreMenu())) {
        // The entries belong to the page, not to the menu, so they live as long as the page does.
        QCOMPARE(action->parent(), static_cast<QObject*>(&page));
        QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
    }
}

void tst_BaseMainPage::slotsDoNothingWithoutShop()
{
    TestPage page(QLocale(QLocale::English, QLocale::UnitedStates));
    // The entries without a shop behind them: nothing opens, nothing fails.
    page.addShopActions();
    QCOMPARE(entryTexts(page.promoMenuBar()->moreMenu()), kShopEntries);
    for (QAction* action : shopEntries(page.promoMenuBar()->moreMenu()))
        action->trigger();
    // invokeMethod() returns false when there is no slot of that name, so this also pins the slot
    // names.
    for (const char* slot : { "slotMustHave", "slotNiceToHave", "slotRead", "slotHear", "slotSee", "slotWikipedia" })
        QVERIFY(QMetaObject::invokeMethod(&page, slot));
    QVERIFY(m_catcher.urls.isEmpty());
}

void tst_BaseMainPage::entriesOpenTheirLinks()
{
    const QLocale austria(QLocale::German, QLocale::Austria);
    TestPage page(austria);
    page.createShop();
    for (QAction* action : shopEntries(page.promoMenuBar()->moreMenu()))
        action->trigger();

    // A second shop for the same locale supplies the expected links, listed in the order the
    // entries are triggered. The two literal checks below would reveal a mistake that both shops
    // share.
    const QMMusic::BanjoShop shop(austria, nullptr);
    const QList<QUrl> expected{ QUrl(shop.mustHaveLink()), QUrl(shop.niceToHaveLink()), QUrl(shop.readLink()),
                                QUrl(shop.hearLink()), QUrl(shop.seeLink()), QUrl(shop.wikipediaLink()) };
    QCOMPARE(m_catcher.urls, expected);
    QVERIFY(m_catcher.urls.at(0).toString().endsWith("?_encoding=UTF8&node=58"));
    QCOMPARE(m_catcher.urls.at(5).toString(), QString("http://de.wikipedia.org/wiki/Banjo"));
}

void tst_BaseMainPage::nonAsciiTitleIsPercentEncoded()
{
    TestPage page(QLocale(QLocale::French, QLocale::France), true);
    page.createShop();
    QVERIFY(QMetaObject::invokeMethod(&page, "slotWikipedia"));
    QCOMPARE(m_catcher.urls.size(), 1);
    // toEncoded() gives the form that goes over the wire, while toString() may show the letters
    // decoded. Each "é" is two bytes in UTF-8 and becomes %C3%A9.
    QCOMPARE(m_catcher.urls.at(0).toEncoded(), QByteArray("http://fr.wikipedia.org/wiki/Ukul%C3%A9l%C3%A9"));
}

void tst_BaseMainPage::secondSetWorksToo()
{
    TestPage page(QLocale(QLocale::English, QLocale::UnitedKingdom));
    page.createShop();
    page.addShopActions();
    QMenu* menu = page.promoMenuBar()->moreMenu();
    QCOMPARE(entryTexts(menu), kShopEntries + kShopEntries);
    const QList<QAction*> entries = shopEntries(menu);
    QCOMPARE(entries.size(), 12);
    // Index 3 is "Hear" in the first set and 9, six further on, is "Hear" in the second, so both
    // must open the same link.
    entries.at(3)->trigger();
    entries.at(9)->trigger();
    QCOMPARE(m_catcher.urls.size(), 2);
    QCOMPARE(m_catcher.urls.at(0), m_catcher.urls.at(1));
    QVERIFY(m_catcher.urls.at(0).toString().endsWith("?_encoding=UTF8&node=50"));
}

STRUMVALE_APP_TEST_MAIN(tst_BaseMainPage)
#include "tst_BaseMainPage.moc"
