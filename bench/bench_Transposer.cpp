// How long the transposer strip keeps the GUI thread busy when it moves every
// tab by a semitone and when it takes in a long favourite, for strips of
// growing length: the time per tab should stay the same as the strip grows.

#include <QMMusic/AppStyleSheet.h>
#include <QMMusic/ChordsButtonsPanel.h>
#include <QMMusic/Transposer.h>
#include <QMWidgets/App.h>

#include <QAction>
#include <QMenu>
#include <QtTest>

namespace {

QStringList progression(int length)
{
    const QStringList chords = { "C\nm7", "G b\n", "A #\n7", "E\nsus4", "B b\nm6" };
    QStringList tabs;
    for (int i = 0; i < length; ++i)
        tabs << chords.at(i % chords.size());
    return tabs;
}

QAction* transposeAction(QMMusic::Transposer& strip, const QString& text)
{
    for (QAction* action : strip.findChild<QMenu*>("TransposerMenu")->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class bench_Transposer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void transpose_data();
    void transpose();
    void loadFavorite_data();
    void loadFavorite();
};

void bench_Transposer::initTestCase() { QMMusic::applyAppStyleSheet(); }

void bench_Transposer::transpose_data()
{
    QTest::addColumn<int>("tabs");
    for (int tabs : { 100, 400, 1600 })
        QTest::addRow("%d tabs", tabs) << tabs;
}

// The strip as it stands in the window: shown, styled, as wide as the page.
void bench_Transposer::transpose()
{
    QFETCH(int, tabs);
    QMMusic::ChordsButtonsPanel panel;
    QMMusic::Transposer strip;
    strip.setButtonsPanel(&panel);
    strip.resize(480, 120);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    strip.setChords(progression(tabs));
    QAction* up = transposeAction(strip, "1 #");
    QAction* down = transposeAction(strip, "1 b");
    int i = 0;
    QBENCHMARK {
        (i++ % 2 ? down : up)->trigger();
    }
}

void bench_Transposer::loadFavorite_data()
{
    QTest::addColumn<int>("chords");
    QTest::addColumn<bool>("fromEmpty");
    for (int chords : { 500, 2000, 5000 }) {
        QTest::addRow("%d chords over as many", chords) << chords << false;
        QTest::addRow("%d chords, strip cleared first", chords) << chords << true;
    }
}

// What choosing a favourite costs: the old tabs go, the favourite's come in;
// or "&New" and then the favourite.
void bench_Transposer::loadFavorite()
{
    QFETCH(int, chords);
    QFETCH(bool, fromEmpty);
    QMMusic::Transposer strip;
    strip.resize(480, 120);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    const QStringList favorites[] = { progression(chords), progression(chords + 1).mid(1) };
    strip.setChords(favorites[1]);
    int i = 0;
    QBENCHMARK {
        if (fromEmpty)
            strip.setChords({});
        strip.setChords(favorites[i++ % 2]);
    }
    QCOMPARE(strip.chords().size(), chords);
}

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    bench_Transposer bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_Transposer.moc"
