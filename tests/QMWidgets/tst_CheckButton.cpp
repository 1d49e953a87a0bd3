// CheckButton: on and off are reported for changes of the checked state
// only, whether clicked or set.

#include <QMWidgets/CheckButton.h>

#include <QSignalSpy>
#include <QtTest>

using QMWidgets::CheckButton;

class tst_CheckButton : public QObject
{
    Q_OBJECT
private slots:
    void reportsChangesOnly()
    {
        CheckButton button;
        QVERIFY(button.isCheckable());
        QVERIFY(!button.isChecked());
        QSignalSpy on(&button, &CheckButton::onClicked);
        QSignalSpy off(&button, &CheckButton::offClicked);
        struct Step { bool viaClick; bool checked; int on; int off; };
        const Step steps[] = {
            {false, false, 0, 0}, // already off: nothing
            {false, true, 1, 0},
            {false, true, 1, 0},  // already on: nothing
            {true, false, 1, 1},  // a click turns it off
            {true, true, 2, 1},
        };
        for (const Step& step : steps) {
            if (step.viaClick)
                button.click();
            else
                button.setChecked(step.checked);
            QCOMPARE(button.isChecked(), step.checked);
            QCOMPARE(on.count(), step.on);
            QCOMPARE(off.count(), step.off);
        }
    }
};

QTEST_MAIN(tst_CheckButton)
#include "tst_CheckButton.moc"
