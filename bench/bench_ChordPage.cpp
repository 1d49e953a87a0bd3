// How long the GUI thread works to choose a chord (panel to the three
// drawings painted) and to build the main window, how long pressing play
// keeps it busy, and the longest stall of the shown window's event loop
// around twenty clicks on its play button, the first of the process
// included.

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
    void playButtonStallsTheWindow();
    void chooseChordAndRepaint();
    void buildMainWindow();
    void pressPlay();
};

void bench_ChordPage::initTestCase()
{
    QMWidgets::App::instance()->setValue("NeverShowItAgain", true);
    QMMusic::applyAppStyleSheet();
}

void bench_ChordPage::playButtonStallsTheWindow()
{
    QVERIFY(QFile::exists("Resources/banjo_440_E3.mp3"));
    MainPage page;
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* play = page.findChild<QPushButton*>("PlayButton");
    QVERIFY(play);
    // A heartbeat every millisecond: the longest gap between two is the
    // longest time the window could not answer.
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double worst = 0, first = 0;
    bool watching = false;
    qint64 clickedAt = 0;
    // Every gap over 5 ms, by where it began after the click: in the click
    // itself (the press's own handlers) or later (queued work, painting).
    QStringList gaps;
    QTimer heart;
    heart.setTimerType(Qt::PreciseTimer);
    connect(&heart, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (watching) {
            worst = std::max(worst, (now - last) / 1e6);
            if (now - last > 5000000)
                gaps << QString("%1 ms from +%2").arg((now - last) / 1e6, 0, 'f', 1).arg((last - clickedAt) / 1e6, 0, 'f', 1);
        }
        last = now;
    });
    heart.start(1);
    // QTest::qWait sleeps 10 ms between its passes over the events, which
    // the heartbeat would count as stalls: the waits here run the event
    // loop itself, as the program does.
    const auto spin = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    spin(100);
    double clickWorst = 0;
    for (int i = 0; i < 20; ++i) {
        watching = true;
        last = clickedAt = clock.nsecsElapsed();
        QTest::mouseClick(play, Qt::LeftButton);
        clickWorst = std::max(clickWorst, (clock.nsecsElapsed() - clickedAt) / 1e6);
        spin(300);
        watching = false;
        if (i == 0)
            first = worst;
        spin(200);
    }
    qInfo("longest stall of the window around a play click: %.2f ms (first click of the process %.2f ms)", worst,
          first);
    qInfo("longest click handling (press and release delivered): %.2f ms; gaps over 5 ms: %s", clickWorst,
          gaps.isEmpty() ? "none" : qPrintable(gaps.join(", ")));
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
