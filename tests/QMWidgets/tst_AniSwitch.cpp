// AniSwitch: the parts' sizes from the host's size, the handler's place in
// each state after the slide, and the reported changes.

#include <QMWidgets/AniSwitch.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using QMWidgets::AniSwitch;

class tst_AniSwitch : public QObject
{
    Q_OBJECT
private slots:
    void slidesBetweenStates()
    {
        AniSwitch sw;
        sw.resize(100, 30);
        sw.init(true, true);
        sw.show();
        // The parts are found by object name, so renaming them in the widget breaks these tests.
        auto* icon = sw.findChild<QPushButton*>("AniSwitchIcon");
        auto* handler = sw.findChild<QPushButton*>("AniSwitchHandler");
        QVERIFY(icon && handler);
        // The icon is a square of the host's height, 30. The handler takes half of the remaining
        // width: (100 - 30) / 2 = 35.
        QCOMPARE(icon->size(), QSize(30, 30));
        QCOMPARE(handler->size(), QSize(35, 30));
        // The slide takes time, so the position is polled. On is one handler width to the right,
        // off is 0.
        QTRY_COMPARE(handler->pos(), QPoint(35, 0));
        QVERIFY(sw.isOn());

        QSignalSpy toggled(&sw, &AniSwitch::toggled);
        sw.setOn(false);
        // The change is reported from within setOn, before the slide has ended, so no waiting is
        // needed here.
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.at(0).at(0).toBool(), false);
        QTRY_COMPARE_WITH_TIMEOUT(handler->pos(), QPoint(0, 0), 2000);

        // A click on the handler itself flips the state, here from off to on.
        handler->click();
        QTRY_COMPARE_WITH_TIMEOUT(handler->pos(), QPoint(35, 0), 2000);
        QVERIFY(sw.isOn());
        QCOMPARE(toggled.count(), 2);
        QCOMPARE(toggled.at(1).at(0).toBool(), true);

        // The free (off) area switches it off again.
        sw.findChild<QPushButton*>("AniSwitchOnArea")->click();
        QTRY_COMPARE_WITH_TIMEOUT(handler->pos(), QPoint(0, 0), 2000);
        QVERIFY(!sw.isOn());
    }

    void withoutIconAndSecondInit()
    {
        AniSwitch sw;
        sw.resize(101, 30);
        sw.init(false, false);
        sw.init(true, true); // does nothing
        sw.show();
        auto* handler = sw.findChild<QPushButton*>("AniSwitchHandler");
        QCOMPARE(sw.findChildren<QPushButton*>("AniSwitchHandler").size(), 1);
        // Without the icon the handler gets half of the full width, rounded down: 101 / 2 = 50.
        QCOMPARE(handler->size(), QSize(50, 30));
        // The icon button exists even when it is not wanted; it is just hidden. The second init,
        // which asks for it, must not bring it up.
        QVERIFY(sw.findChild<QPushButton*>("AniSwitchIcon")->isHidden());
        QVERIFY(!sw.isOn());
        QTRY_COMPARE(handler->pos(), QPoint(0, 0));
    }
};

QTEST_MAIN(tst_AniSwitch)
#include "tst_AniSwitch.moc"
