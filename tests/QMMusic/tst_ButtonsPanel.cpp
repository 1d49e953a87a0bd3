// The string buttons and their repeat mode: a press plays at once, and in
// repeat mode the one checked string plays again at every timeout.

#include "AppTestMain.h"

#include <QMMusic/ButtonsPanel.h>
#include <QMMusic/TuneButton.h>

#include <QResizeEvent>
#include <QSignalSpy>
#include <QTimer>

using QMMusic::ButtonsPanel;
using QMMusic::TuneButton;
using QMWidgets::App;

namespace {

// Records which button asked to play, in order.
struct PlayLog
{
    // Ids as decimal strings, so that one step's plays can be joined with commas and compared as
    // one text.
    QStringList plays;
    // The connections have no context object, so they last as long as the buttons do, and the log
    // must stay in place while a button may still play.
    void attach(ButtonsPanel& panel)
    {
        for (int id = 0; id < 10; ++id)
            QObject::connect(panel.button(id), &TuneButton::play, [this, id] { plays << QString::number(id); });
    }
};

// The ids come in ascending order whatever the order of checking: checking 7 and then 3 gives
// "3,7". With nothing checked the result is empty.
QString checkedIds(const ButtonsPanel& panel)
{
    QStringList ids;
    for (int id = 0; id < 10; ++id)
        if (panel.button(id)->isChecked())
            ids << QString::number(id);
    return ids.join(',');
}

} // namespace

class tst_ButtonsPanel : public QObject
{
    Q_OBJECT
private slots:
    // A panel takes its starting mode from the stored settings (see startsInTheStoredMode), so a
    // value left behind by one test would change how the next test's panel starts.
    void init() { App::instance()->settings()->clear(); }

    // The play must come with the mouse down and the click with the mouse up, so the two counts
    // are compared between press and release. The release must not add a second play.
    void pressPlaysBeforeTheClick()
    {
        TuneButton button;
        QSignalSpy play(&button, &TuneButton::play);
        QSignalSpy clicked(&button, &TuneButton::clicked);
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(play.count(), 1);
        QCOMPARE(clicked.count(), 0);
        QTest::mouseRelease(&button, Qt::LeftButton);
        QCOMPARE(play.count(), 1);
        QCOMPARE(clicked.count(), 1);
        // Emits the signal with no mouse event at all, which raises the count from 1 to 2.
        button.emitPlay();
        QCOMPARE(play.count(), 2);
    }

    void buttons()
    {
        ButtonsPanel panel;
        QCOMPARE(panel.objectName(), QString("TuneButtonsPanel"));
        for (int id = 0; id < 10; ++id) {
            TuneButton* b = panel.button(id);
            QVERIFY(b);
            QCOMPARE(b->objectName(), QString("TuneButton"));
            QVERIFY(b->isHidden());
            QVERIFY(b->isFlat());
            QCOMPARE(b->size(), QSize(46, 46));
        }
        // Left to right in id order.
        panel.resize(700, 100);
        for (int id = 0; id < 10; ++id)
            panel.button(id)->show();
        panel.show();
        // Positions are read after the window is exposed, when the geometry of the shown buttons
        // has settled.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        for (int id = 1; id < 10; ++id)
            QVERIFY(panel.button(id)->x() > panel.button(id - 1)->x());
        // Ids run from 0 to 9. The ids just outside either end give a null pointer, not a
        // neighbouring button.
        QVERIFY(!panel.button(-1));
        QVERIFY(!panel.button(10));
        QCOMPARE(panel.findChildren<TuneButton*>().size(), 10);
    }

    void sideFollowsWidth_data()
    {
        // The rows fit the width divided by 6.5 and rounded down: 649 / 6.5 is 99.8, which gives
        // 99, and 300 / 6.5 is 46.2, which gives 46. A width of 0 gives buttons of no size.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("side");
        QTest::newRow("650") << 650 << 100;
        QTest::newRow("649") << 649 << 99;
        QTest::newRow("300") << 300 << 46;
        QTest::newRow("0") << 0 << 0;
    }

    void sideFollowsWidth()
    {
        QFETCH(int, width);
        QFETCH(int, side);
        ButtonsPanel panel;
        // The event is sent by hand and the panel keeps its own size, so the side has to come from
        // the size in the event. At width 650 the side is 100 although the height is 80, so the
        // height sets no limit.
        QResizeEvent event(QSize(width, 80), QSize(1, 1));
        QCoreApplication::sendEvent(&panel, &event);
        for (int id = 0; id < 10; ++id)
            QCOMPARE(panel.button(id)->size(), QSize(side, side));
    }

    // Steps: "press N" (mouse down and up on button N: a play at the press,
    // then the click), "down N" (mouse down only), "tick" (a timeout), "on" /
    // "off" (the repeat mode), "check N" (checked by code). After each step:
    // the plays since the previous step and the checked buttons.
    void repeatStateMachine_data()
    {
        // The three lists of a row are read with one index, so plays and checked need an entry for
        // each step, an empty one where nothing is expected.
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("plays");
        QTest::addColumn<QStringList>("checked");

        QTest::newRow("off: one play per press, none on timeouts")
            << false << QStringList{"down 2", "press 2", "tick"} << QStringList{"2", "2", ""}
            << QStringList{"", "", ""};
        QTest::newRow("on: the pressed string repeats")
            << true << QStringList{"press 2", "tick", "tick"} << QStringList{"2", "2", "2"}
            << QStringList{"2", "2", "2"};
        QTest::newRow("on: another string takes over")
            << true << QStringList{"press 2", "press 4", "tick"} << QStringList{"2", "4", "4"}
            << QStringList{"2", "4", "4"};
        // The second press still plays once, because the play comes at the press. The click that
        // follows unchecks the string, so the tick is silent.
        QTest::newRow("on: the repeating string pressed again stops")
            << true << QStringList{"press 2", "press 2", "tick"} << QStringList{"2", "2", ""}
            << QStringList{"2", "", ""};
        // Checking by code plays nothing and does not uncheck the other string, so 3 and 7 are
        // both checked when the tick comes.
        QTest::newRow("on: several checked by code, the lowest plays")
            << true << QStringList{"check 7", "check 3", "tick"} << QStringList{"", "", "3"}
            << QStringList{"7", "3,7", "3,7"};
        QTest::newRow("mode off and on clears the strings")
            << true << QStringList{"press 5", "off", "tick", "on", "tick"} << QStringList{"5", "", "", "", ""}
            << QStringList{"5", "", "", "", ""};
        QTest::newRow("mode asserted again keeps the string")
            << true << QStringList{"press 5", "on", "tick"} << QStringList{"5", "", "5"}
            << QStringList{"5", "5", "5"};
        // Turning the mode on does not check string 1 for the earlier press, so the first tick is
        // silent. The second press checks it and the next tick repeats it.
        QTest::newRow("off, then on: only later clicks check")
            << false << QStringList{"press 1", "on", "tick", "press 1", "tick"}
            << QStringList{"1", "", "", "1", "1"} << QStringList{"", "", "", "1", "1"};
    }

    void repeatStateMachine()
    {
        QFETCH(bool, repeat);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, plays);
        QFETCH(QStringList, checked);

        ButtonsPanel panel;
        // The mode is set before the log is attached, so the log covers the steps alone.
        panel.slotSetRepeatMode(repeat);
        for (int id = 0; id < 10; ++id)
            panel.button(id)->show();
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        PlayLog log;
        log.attach(panel);

        for (int i = 0; i < steps.size(); ++i) {
            // "press 2" splits into "press" and "2". "tick", "on" and "off" have no second field,
            // so their id becomes 0, which their branches don't use.
            const QString action = steps[i].section(' ', 0, 0);
            const int id = steps[i].section(' ', 1, 1).toInt();
            // Cleared before each action, so a play is counted for the step that caused it.
            log.plays.clear();
            if (action == "press")
                QTest::mouseClick(panel.button(id), Qt::LeftButton);
            else if (action == "down")
                QTest::mousePress(panel.button(id), Qt::LeftButton);
            else if (action == "tick")
                panel.slotTimeOut();
            else if (action == "on" || action == "off")
                panel.slotSetRepeatMode(action == "on");
            else if (action == "check")
                panel.button(id)->setChecked(true);
            QCOMPARE(log.plays.join(','), plays[i]);
            QCOMPARE(checkedIds(panel), checked[i]);
        }
    }

    void timerRunsOnlyInRepeatMode()
    {
        ButtonsPanel panel;
        // The timer is found as a child object of the panel, so the panel must stay its parent for
        // this test to reach it.
        auto* timer = panel.findChild<QTimer*>();
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(!timer->isSingleShot());
        QVERIFY(!timer->isActive());
        panel.slotSetRepeatMode(true);
        QVERIFY(timer->isActive());
        // Asserting the mode again restarts the timer: a full second from now.
        QTest::qWait(300);
        // After the wait about 700 of the 1000 milliseconds are left. A restart brings the value
        // back near 1000, while a timer left running could only show the same or less.
        const int before = timer->remainingTime();
        panel.slotSetRepeatMode(true);
        QVERIFY2(timer->remainingTime() > before, qPrintable(QString::number(before)));
        panel.slotSetRepeatMode(false);
        QVERIFY(!timer->isActive());
    }

    void startsInTheStoredMode()
    {
        // Stored before the panel is built. No mode is set on the panel afterwards, so the
        // checkable buttons and the running timer must come from its construction.
        App::instance()->setValue("Repeat", true);
        ButtonsPanel panel;
        QVERIFY(panel.button(0)->isCheckable());
        QVERIFY(panel.findChild<QTimer*>()->isActive());
        // Repeat mode starts with no string chosen.
        QCOMPARE(checkedIds(panel), QString());
    }
};

STRUMVALE_APP_TEST_MAIN(tst_ButtonsPanel)
#include "tst_ButtonsPanel.moc"
