/*
 * Checks the links that the instrument shops give for a locale: five to a store and one to an
 * encyclopedia article. Each data row pairs a locale with a list that expected() puts together
 * from a storefront, five node numbers and an article title. The test then builds the shop for
 * that locale and compares the list links() reads from it. The banjo shop carries the rule for
 * countries across many locales, while the other instruments are sampled for their own numbers and
 * titles. Two last tests cover the base class by itself and the constructor that takes no locale.
 */
#include <QMMusic/BalalaikaShop.h>
#include <QMMusic/BanjoShop.h>
#include <QMMusic/BassShop.h>
#include <QMMusic/GuitarShop.h>
#include <QMMusic/MandolinShop.h>
#include <QMMusic/MusicShopBase.h>
#include <QMMusic/PianoShop.h>
#include <QMMusic/UkuleleShop.h>
#include <QMMusic/ViolinShop.h>
#include <QMWidgets/MakerAddresses.h>

#include <QtTest>
#include <memory>

using namespace QMMusic;
namespace MA = QMWidgets::MakerAddresses;

namespace {

// The order has to match expected(): five store links first, the encyclopedia last. Swapping two
// here would make every comparison fail or compare the wrong pair.
QStringList links(const MusicShopBase& shop)
{
    return { shop.mustHaveLink(), shop.niceToHaveLink(), shop.readLink(),
             shop.hearLink(), shop.seeLink(), shop.wikipediaLink() };
}

// Joins the storefront's host and tag with the node number, so node 50 ends the address in
// "&node=50". The shops' own addresses have to match this character for character.
QString store(const MA::ShopStorefront& front, int node)
{
    return QString("http://%1/%2?_encoding=UTF8&node=%3").arg(front.host, front.tag).arg(node);
}

// The node numbers are given in the order must have, nice to have, read, hear, see. The title is
// appended as it stands, so accented titles are expected without percent encoding.
QStringList expected(const MA::ShopStorefront& front, QList<int> nodes, const char* wikiHost,
                     const QString& title)
{
    QStringList result;
    for (int node : nodes)
        result << store(front, node);
    result << QString("http://") + wikiHost + "/wiki/" + title;
    return result;
}

// The shops are made without a parent, which leaves the unique_ptr as their one owner. An unknown
// instrument word gives null, and the caller checks for it.
std::unique_ptr<MusicShopBase> makeShop(const QString& instrument, const QLocale& locale)
{
    if (instrument == "banjo") return std::make_unique<BanjoShop>(locale, nullptr);
    if (instrument == "ukulele") return std::make_unique<UkuleleShop>(locale, nullptr);
    if (instrument == "guitar") return std::make_unique<GuitarShop>(locale, nullptr);
    if (instrument == "bass") return std::make_unique<BassShop>(locale, nullptr);
    if (instrument == "balalaika") return std::make_unique<BalalaikaShop>(locale, nullptr);
    if (instrument == "piano") return std::make_unique<PianoShop>(locale, nullptr);
    if (instrument == "mandolin") return std::make_unique<MandolinShop>(locale, nullptr);
    if (instrument == "violin") return std::make_unique<ViolinShop>(locale, nullptr);
    return nullptr;
}

} // namespace

class tst_MusicShopBase : public QObject
{
    Q_OBJECT
private slots:
    void countryRule_data();
    void countryRule();
    void otherInstruments_data();
    void otherInstruments();
    void bareBaseHasNoLinks();
    void systemLocaleByDefault();
};

// Only the country decides: the language of each locale is chosen to show
// that it plays no part.
void tst_MusicShopBase::countryRule_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("links");
    // The two lists are shared by the rows below, so countries that use the same store are
    // compared with the very same links.
    const QStringList us = expected(MA::shopUnitedStates, { 50, 51, 52, 53, 54 }, MA::encyclopediaEnglish, "Banjo");
    const QStringList de = expected(MA::shopGermany, { 58, 59, 60, 61, 62 }, MA::encyclopediaGerman, "Banjo");
    QTest::newRow("United States") << QLocale(QLocale::English, QLocale::UnitedStates) << us;
    // The C locale names no country and gets the United States list, as do Belgium and Japan,
    // which have no store of their own here.
    QTest::newRow("no country") << QLocale::c() << us;
    QTest::newRow("Belgium, French") << QLocale(QLocale::French, QLocale::Belgium) << us;
    QTest::newRow("Japan") << QLocale(QLocale::Japanese, QLocale::Japan) << us;
    QTest::newRow("Germany") << QLocale(QLocale::German, QLocale::Germany) << de;
    QTest::newRow("Austria") << QLocale(QLocale::German, QLocale::Austria) << de;
    // A French-speaking Swiss locale still gets the German store and encyclopedia, because the
    // country is what counts.
    QTest::newRow("Switzerland, French") << QLocale(QLocale::French, QLocale::Switzerland) << de;
    QTest::newRow("France") << QLocale(QLocale::French, QLocale::France)
        << expected(MA::shopFrance, { 47, 48, 49, 50, 51 }, MA::encyclopediaFrench, "Banjo");
    QTest::newRow("United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom)
        << expected(MA::shopUnitedKingdom, { 47, 48, 49, 50, 51 }, MA::encyclopediaEnglish, "Banjo");
    // Canada has its own store but the English encyclopedia, even with French as the language.
    QTest::newRow("Canada, French") << QLocale(QLocale::French, QLocale::Canada)
        << expected(MA::shopCanada, { 46, 47, 48, 49, 50 }, MA::encyclopediaEnglish, "Banjo");
}

void tst_MusicShopBase::countryRule()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, links);
    BanjoShop shop(locale, nullptr);
    // The leading :: is needed because QFETCH has declared a local variable named links, which
    // hides the function.
    QCOMPARE(::links(shop), links);
}

void tst_MusicShopBase::otherInstruments_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("links");
    // Numbers that are neither consecutive nor ascending stay as the store set them.
    QTest::newRow("balalaika, Germany") << "balalaika" << QLocale(QLocale::German, QLocale::Germany)
        << expected(MA::shopGermany, { 30, 31, 33, 32, 34 }, MA::encyclopediaGerman, "Balalaika");
    QTest::newRow("ukulele, France") << "ukulele" << QLocale(QLocale::French, QLocale::France)
        << expected(MA::shopFrance, { 31, 32, 33, 34, 36 }, MA::encyclopediaFrench, QString::fromUtf8("Ukulélé"));
    QTest::newRow("balalaika, France") << "balalaika" << QLocale(QLocale::French, QLocale::France)
        << expected(MA::shopFrance, { 26, 27, 28, 29, 30 }, MA::encyclopediaFrench, QString::fromUtf8("Balalaïka"));
    QTest::newRow("guitar, Switzerland") << "guitar" << QLocale(QLocale::German, QLocale::Switzerland)
        << expected(MA::shopGermany, { 8, 9, 10, 12, 13 }, MA::encyclopediaGerman, "Gitarre");
    QTest::newRow("bass, United States") << "bass" << QLocale(QLocale::English, QLocale::UnitedStates)
        << expected(MA::shopUnitedStates, { 19, 20, 21, 23, 24 }, MA::encyclopediaEnglish, "Bass_guitar");
    QTest::newRow("piano, Germany") << "piano" << QLocale(QLocale::German, QLocale::Germany)
        << expected(MA::shopGermany, { 63, 64, 65, 66, 67 }, MA::encyclopediaGerman, "Klavier");
    QTest::newRow("mandolin, United Kingdom") << "mandolin" << QLocale(QLocale::English, QLocale::UnitedKingdom)
        << expected(MA::shopUnitedKingdom, { 11, 13, 14, 15, 16 }, MA::encyclopediaEnglish, "Mandolin");
    QTest::newRow("violin, Canada") << "violin" << QLocale(QLocale::English, QLocale::Canada)
        << expected(MA::shopCanada, { 1, 2, 3, 4, 5 }, MA::encyclopediaEnglish, "Violin");
}

void tst_MusicShopBase::otherInstruments()
{
    QFETCH(QString, instrument);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, links);
    const std::unique_ptr<MusicShopBase> shop = makeShop(instrument, locale);
    QVERIFY(shop);
    QCOMPARE(::links(*shop), links);
}

void tst_MusicShopBase::bareBaseHasNoLinks()
{
    QObject page;
    // The page owns this shop and deletes it when the test ends, so there is no delete here.
    auto* shop = new MusicShopBase(&page);
    QCOMPARE(shop->parent(), &page);
    QCOMPARE(links(*shop), (QStringList{ "", "", "", "", "", "" }));
}

void tst_MusicShopBase::systemLocaleByDefault()
{
    QObject page;
    // Declared after the page, so it is destroyed first and leaves the page's children in time. In
    // the other order the page would try to delete an object on the stack.
    BanjoShop fromSystem(&page);
    BanjoShop explicitSystem(QLocale::system(), nullptr);
    QCOMPARE(links(fromSystem), links(explicitSystem));
    // Two shops without links would also compare equal, so one link has to have content for the
    // comparison to mean something.
    QVERIFY(!fromSystem.mustHaveLink().isEmpty());
}

// The shops need no window, so a plain core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_MusicShopBase)
#include "tst_MusicShopBase.moc"
