// Which shop and encyclopedia links a tuner page gets for the country of a
// locale, through the same table and rule the chord pages' shops use.

#include "AppTestMain.h"
#include "UrlCatcher.h"

#include <QMMusic/DombraTuner.h>
#include <QMMusic/GuitarShop.h>
#include <QMMusic/TunerLinkTable.h>
#include <QMWidgets/MakerAddresses.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>

using QMMusic::TunerLinkTable;
namespace MA = QMWidgets::MakerAddresses;

namespace {

// Builds the expected address from the storefront's host and tag. The two strings go into one
// arg() call, which fills both places in a single pass; the node number then takes the place left
// over.
QString store(const MA::ShopStorefront& front, int node)
{
    return QString("http://%1/%2?_encoding=UTF8&node=%3").arg(front.host, front.tag).arg(node);
}

// The title is inserted as it stands, so accented letters stay unescaped in the expected text.
QString article(const char* host, const QString& title) { return QString("http://%1/wiki/%2").arg(host, title); }

} // namespace

// Checks the table from three sides: directly by instrument and locale, through a tuner page that
// opens its links, and against the links of the guitar shop.
class tst_TunerLinkTable : public QObject
{
    Q_OBJECT
private slots:
    void links_data()
    {
        QTest::addColumn<int>("instrument");
        QTest::addColumn<QLocale>("locale");
        // The order counts: must have, nice to have, read, hear, see, then the encyclopedia
        // article.
        QTest::addColumn<QStringList>("links");
        const auto& us = MA::shopUnitedStates;
        const auto& de = MA::shopGermany;
        // The country decides and not the language: a French speaker in Switzerland gets the
        // German store and the German article.
        QTest::newRow("Swiss French, guitar: German set")
            << int(TunerLinkTable::Guitar) << QLocale(QLocale::French, QLocale::Switzerland)
            << QStringList{store(de, 8), store(de, 9), store(de, 10), store(de, 12), store(de, 13),
                           article(MA::encyclopediaGerman, "Gitarre")};
        // Store and article are chosen separately. Canada has a store of its own but takes the
        // English article, even for a French locale.
        QTest::newRow("Canadian French, cello: Canadian store, English article")
            << int(TunerLinkTable::Cello) << QLocale(QLocale::French, QLocale::Canada)
            << QStringList{store(MA::shopCanada, 36), store(MA::shopCanada, 37), store(MA::shopCanada, 38),
                           store(MA::shopCanada, 39), store(MA::shopCanada, 40),
                           article(MA::encyclopediaEnglish, "Cello")};
        // Belgium has no set of its own here, so it falls back to the United States store and the
        // English article.
        QTest::newRow("Belgian, double bass: default set")
            << int(TunerLinkTable::DoubleBass) << QLocale(QLocale::Dutch, QLocale::Belgium)
            << QStringList{store(us, 55), store(us, 56), store(us, 57), store(us, 58), store(us, 59),
                           article(MA::encyclopediaEnglish, "Double_bass")};
        QTest::newRow("British, violin")
            << int(TunerLinkTable::Violin) << QLocale(QLocale::English, QLocale::UnitedKingdom)
            << QStringList{store(MA::shopUnitedKingdom, 1), store(MA::shopUnitedKingdom, 2),
                           store(MA::shopUnitedKingdom, 3), store(MA::shopUnitedKingdom, 4),
                           store(MA::shopUnitedKingdom, 5), article(MA::encyclopediaEnglish, "Violin")};
        // The third and fifth links keep the default store with nodes 47 and 49, while the others
        // use the German store with 50, 51 and 52. One row can thus mix two stores.
        QTest::newRow("Austrian, dombra: Read and See stay on the default set")
            << int(TunerLinkTable::Dombra) << QLocale(QLocale::German, QLocale::Austria)
            << QStringList{store(de, 50), store(de, 51), store(us, 47), store(de, 52), store(us, 49),
                           article(MA::encyclopediaGerman, "Dombra")};
        QTest::newRow("French, viola")
            << int(TunerLinkTable::Viola) << QLocale(QLocale::French, QLocale::France)
            << QStringList{store(MA::shopFrance, 21), store(MA::shopFrance, 22), store(MA::shopFrance, 23),
                           store(MA::shopFrance, 24), store(MA::shopFrance, 25),
                           article(MA::encyclopediaFrench, "Alto_(instrument_à_cordes)")};
        // The last store node is 36 and not 35, so nodes cannot be derived by counting up from the
        // first.
        QTest::newRow("French, ukulele")
            << int(TunerLinkTable::Ukulele) << QLocale(QLocale::French, QLocale::France)
            << QStringList{store(MA::shopFrance, 31), store(MA::shopFrance, 32), store(MA::shopFrance, 33),
                           store(MA::shopFrance, 34), store(MA::shopFrance, 36),
                           article(MA::encyclopediaFrench, "Ukulélé")};
    }

    void links()
    {
        QFETCH(int, instrument);
        QFETCH(QLocale, locale);
        QFETCH(QStringList, links);
        // The instrument travels through the data table as an int and is turned back into the enum
        // here.
        QCOMPARE(TunerLinkTable::links(TunerLinkTable::Instrument(instrument), locale), links);
    }

    // The page reads the country once and hands the panel its links in role
    // order.
    void pageOpensItsLinks()
    {
        // Has to exist before the actions are triggered, since it collects the links they open.
        UrlCatcher catcher;
        QMMusic::DombraTuner page(QLocale(QLocale::German, QLocale::Austria), nullptr);
        QMenu* more = nullptr;
        for (QPushButton* b : page.findChildren<QPushButton*>())
            if (b->text() == "More")
                more = b->menu();
        // Stops the test here when no button called "More" with a menu was found, before the
        // pointer is used.
        QVERIFY(more);
        // Triggers the entries from top to bottom, so the caught links also prove the order of the
        // menu.
        for (QAction* action : more->actions())
            if (!action->isSeparator())
                action->trigger();
        QCOMPARE(catcher.links, TunerLinkTable::links(TunerLinkTable::Dombra, QLocale(QLocale::German, QLocale::Austria)));
    }

    // The tuner's guitar row is the guitar shop's, for every site.
    void sharedWithTheShops()
    {
        // One country for each storefront; the language is left open because only the country
        // should matter.
        for (QLocale::Country country : {QLocale::UnitedStates, QLocale::Germany, QLocale::France,
                                         QLocale::UnitedKingdom, QLocale::Canada}) {
            const QLocale locale(QLocale::AnyLanguage, country);
            QMMusic::GuitarShop shop(locale, nullptr);
            // The shop's getters are listed in the role order of the table, so a swapped pair
            // fails just as a wrong address does.
            QCOMPARE(TunerLinkTable::links(TunerLinkTable::Guitar, locale),
                     (QStringList{shop.mustHaveLink(), shop.niceToHaveLink(), shop.readLink(), shop.hearLink(),
                                  shop.seeLink(), shop.wikipediaLink()}));
        }
    }
};

STRUMVALE_APP_TEST_MAIN(tst_TunerLinkTable)
#include "tst_TunerLinkTable.moc"
