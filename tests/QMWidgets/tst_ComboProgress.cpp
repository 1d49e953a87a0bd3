// ComboProgress: the Finished/Running states, the kept value and the stop
// flag through a sequence of reports and stop presses.

#include <QMWidgets/ComboProgress.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using QMWidgets::ComboProgress;

class tst_ComboProgress : public QObject
{
    Q_OBJECT
private slots:
    void parts();
    void stateTable();
    void reportsOffScreenKeepTheFinishedState();
};

void tst_ComboProgress::parts()
{
    ComboProgress progress(nullptr);
    // The button is looked up by its object name, so the widget has to keep "ComboProgressStop";
    // stateTable depends on the same name.
    auto* stop = progress.findChild<QPushButton*>("ComboProgressStop");
    QVERIFY(stop);
    QCOMPARE(stop->toolTip(), QString("Stop"));
    QCOMPARE(stop->size(), QSize(20, 20));
    QVERIFY(stop->isFlat());
    QVERIFY(progress.label());
    QCOMPARE(progress.label()->parentWidget(), &progress);
    QVERIFY(progress.label()->text().isEmpty());
    QVERIFY(!progress.isStopped());
}

void tst_ComboProgress::stateTable()
{
    ComboProgress progress(nullptr);
    progress.label()->setText("Done");
    progress.show();
    // isVisible() is true only while every ancestor is shown too, so the widget must be on screen
    // before the rows can tell a shown part from a hidden one.
    QVERIFY(QTest::qWaitForWindowExposed(&progress));
    auto* bar = progress.findChild<QProgressBar*>();
    auto* stop = progress.findChild<QPushButton*>("ComboProgressStop");

    enum Action { Report, Stop };
    // A Report with percent -1 does nothing and only checks the starting state; a value of -1
    // leaves value() unchecked. `what` names the row when a check fails.
    struct Step { const char* what; Action action; int percent; bool running; int value; bool stopped; };
    // One widget goes through all the rows, so each starts where the one before ended and their
    // order matters. After the stop at 10, a report of 150 leaves value 10 and the flag set; 20
    // then shows the bar again and clears the flag.
    const Step steps[] = {
        {"new", Report, -1, false, -1, false},
        {"40 starts a run", Report, 40, true, 40, false},
        {"70 goes on", Report, 70, true, 70, false},
        {"100 finishes, value kept", Report, 100, false, 70, false},
        {"10 starts again", Report, 10, true, 10, false},
        {"stop finishes", Stop, 0, false, 10, true},
        {"stop again changes nothing", Stop, 0, false, 10, true},
        {"150 keeps the stop flag", Report, 150, false, 10, true},
        {"20 starts a new run, clears it", Report, 20, true, 20, false},
        {"0 goes on", Report, 0, true, 0, false},
        {"100 completes", Report, 100, false, 0, false},
    };
    for (const Step& step : steps) {
        if (step.percent >= 0 || step.action == Stop) {
            // click() works on a hidden button as long as it is enabled, so the second stop row
            // still sends a press although the button is no longer visible.
            if (step.action == Stop)
                stop->click();
            else
                progress.slotSetProgress(step.percent);
        }
        QVERIFY2(progress.label()->isVisible() == !step.running, step.what);
        QVERIFY2(bar->isVisible() == step.running, step.what);
        QVERIFY2(stop->isVisible() == step.running, step.what);
        if (step.value >= 0)
            QVERIFY2(progress.value() == step.value, step.what);
        QVERIFY2(progress.isStopped() == step.stopped, step.what);
    }
}

void tst_ComboProgress::reportsOffScreenKeepTheFinishedState()
{
    // Not on screen, the label is not visible, so a report stores its value
    // without entering the running state.
    ComboProgress progress(nullptr);
    QMetaObject::invokeMethod(&progress, "slotStopPressed");
    QVERIFY(progress.isStopped());
    progress.slotSetProgress(40);
    QCOMPARE(progress.value(), 40);
    QVERIFY(!progress.isStopped());
    // isHidden() reads the part's own flag. isVisible() would be false for label and bar alike
    // here, as their parent was never shown.
    QVERIFY(!progress.label()->isHidden());
    QVERIFY(progress.findChild<QProgressBar*>()->isHidden());
}

QTEST_MAIN(tst_ComboProgress)
#include "tst_ComboProgress.moc"
