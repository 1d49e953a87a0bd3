// How long the GUI thread works to choose a chord (panel to the three
// drawings painted) and to build the main window, and how long pressing play
// keeps it busy.

#include "MainPage.h"

#include <QMMusic/AppStyleSheet.h>
#include <QMMusic/ChordsButtonsPanel.h>
#include <QMWidgets/App.h>

#include <QPushButton>
#include <QtTest>

class bench_ChordPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chooseChordAndRepaint();
    void buildMainWindow();
    void pressPlay();
};

void bench_ChordPage::initTestCase()
{
    QMWidgets::App::instance()->setValue("NeverShowItAgain", true);
    QMMusic::applyAppStyleSheet();
}

void bench_ChordPage::chooseChordAndRepaint()
{
    MainPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QStringList chords = { "Cm7", "A", "Gmaj7", "D b9" };
    int i = 0;
    QBENCHMARK {
        page.selectChord(chords.at(i++ % chords.size()));
        page.repaint();
    }
}

void bench_ChordPage::buildMainWindow()
{
    QBENCHMARK {
        MainPage page;
        page.createShop();
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }
}

void bench_ChordPage::pressPlay()
{
    QVERIFY(QFile::exists("Resources/banjo_440_E3.mp3"));
    MainPage page;
    // The first press loads the media back end; later presses are what a
    // player feels.
    page.slotPlay();
    QTest::qWait(2500);
    QBENCHMARK_ONCE {
        page.slotPlay();
    }
}

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    app.setLibraryPath("libs/cpp/QMMusic/");
    bench_ChordPage bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_ChordPage.moc"
