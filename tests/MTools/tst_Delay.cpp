/*
 * Checks that Delay::wait and sleep hold the caller for about the time asked while events go on
 * being handled, and that zero and negative times return promptly.
 */
#include <MTools/Delay.h>
#include <MTools/Sleep.h>

#include <QtTest>

class tst_Delay : public QObject
{
    Q_OBJECT

private slots:
    void waitKeepsEventsGoing();
    void waitsRepeatAndNegativeTimesReturn();
    void sleepProcessesEvents();
};

void tst_Delay::waitKeepsEventsGoing()
{
    MTools::Delay delay;
    bool timerRan = false;
    // This can run only if wait handles events, since nothing else here does.
    QTimer::singleShot(10, [&] { timerRan = true; });
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(delay.wait(100), 0);
    const qint64 elapsed = clock.elapsed();
    // The lower bound allows for timers that fire slightly early, the upper one for a busy
    // machine.
    QVERIFY2(elapsed >= 95 && elapsed < 3000, qPrintable(QString::number(elapsed)));
    QVERIFY(timerRan);
}

void tst_Delay::waitsRepeatAndNegativeTimesReturn()
{
    MTools::Delay delay;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(delay.wait(0), 0);
    QCOMPARE(delay.wait(20), 0);
    // A negative time never started the timer, so the wait never ended.
    QCOMPARE(delay.wait(-5), 0);
    QVERIFY(clock.elapsed() < 3000);
}

void tst_Delay::sleepProcessesEvents()
{
    bool posted = false;
    QTimer::singleShot(0, [&] { posted = true; });
    MTools::sleep(0);
    QVERIFY(posted);

    QElapsedTimer clock;
    clock.start();
    MTools::sleep(50);
    QVERIFY(clock.elapsed() >= 45);
    MTools::sleep(-1);
    QVERIFY(clock.elapsed() < 3000);
}

// Timers need the QCoreApplication that this macro creates.
QTEST_GUILESS_MAIN(tst_Delay)
#include "tst_Delay.moc"
