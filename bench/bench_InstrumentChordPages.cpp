// How long building each instrument's chord page takes, against a page with
// no chords at all: what an instrument adds is its sample paths and its
// 132 chords.

#include <QMMusic/BalalaikaChordsMainPage.h>
#include <QMMusic/BanjoChordsMainPage.h>
#include <QMMusic/BassChordsMainPage.h>
#include <QMMusic/BassChordsMainPage2.h>
#include <QMMusic/GuitarChordsMainPage.h>
#include <QMMusic/MandolinChordsMainPage.h>
#include <QMMusic/PianoChordsMainPage.h>
#include <QMMusic/UkuleleChordsMainPage.h>
#include <QMWidgets/App.h>

#include <QtTest>

#include <functional>

namespace {
// The chord page with nothing of an instrument's own.
class EmptyPage : public QMMusic::ChordsMainPage
{
public:
    void createShop() override {}
    void initChords() override {}
};

// Gives each page type the same plain void() signature, so that one data column can hold them all.
template <typename Page>
void build()
{
    // The page is a local that dies on return, so the time covers its destruction as well as its
    // construction, and pages don't pile up between iterations.
    Page page;
}
} // namespace

// QtTest keeps column values by meta-type, so addColumn and QFETCH need this declaration, at
// global scope and ahead of both.
Q_DECLARE_METATYPE(std::function<void()>)

class bench_InstrumentChordPages : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs the two slots by the _data suffix, then runs construct() once per row.
    void construct_data();
    void construct();
};

void bench_InstrumentChordPages::construct_data()
{
    QTest::addColumn<std::function<void()>>("make");
    QTest::newRow("no instrument") << std::function<void()>(build<EmptyPage>);
    QTest::newRow("banjo") << std::function<void()>(build<QMMusic::BanjoChordsMainPage>);
    QTest::newRow("guitar") << std::function<void()>(build<QMMusic::GuitarChordsMainPage>);
    QTest::newRow("balalaika") << std::function<void()>(build<QMMusic::BalalaikaChordsMainPage>);
    QTest::newRow("mandolin") << std::function<void()>(build<QMMusic::MandolinChordsMainPage>);
    QTest::newRow("ukulele") << std::function<void()>(build<QMMusic::UkuleleChordsMainPage>);
    QTest::newRow("bass") << std::function<void()>(build<QMMusic::BassChordsMainPage>);
    QTest::newRow("bass2") << std::function<void()>(build<QMMusic::BassChordsMainPage2>);
    QTest::newRow("piano") << std::function<void()>(build<QMMusic::PianoChordsMainPage>);
}

void bench_InstrumentChordPages::construct()
{
    // Fetched by column name and type, both matching addColumn, and outside QBENCHMARK so that the
    // lookup isn't timed.
    QFETCH(std::function<void()>, make);
    QBENCHMARK {
        make();
    }
}

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    app.setLibraryPath("libs/cpp/QMMusic/");
    bench_InstrumentChordPages bench;
    // QtTest reads the same arguments, so construct:guitar runs that row alone; the exit code is
    // nonzero when a test fails.
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_InstrumentChordPages.moc"
