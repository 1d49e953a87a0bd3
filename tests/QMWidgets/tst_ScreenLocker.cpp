// ScreenLocker: locks full screen soon after construction, the unlock
// button reports unlocked(), and the lock stays until the locker goes.

#include <QMWidgets/ScreenLocker.h>

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using QMWidgets::ScreenLocker;

class tst_ScreenLocker : public QObject
{
    Q_OBJECT
private slots:
    void locksUntilDestroyed()
    {
        QPointer<ScreenLocker> locker = new ScreenLocker;
        QTRY_VERIFY_WITH_TIMEOUT(locker->isFullScreen() && locker->isVisible(), 1000);
        QVERIFY(locker->windowFlags() & Qt::WindowStaysOnTopHint);
        QSignalSpy unlocked(locker.data(), &ScreenLocker::unlocked);
        locker->showUnlockButton();
        auto* button = locker->findChild<QPushButton*>();
        QVERIFY(button && !button->isHidden());
        button->click();
        QCOMPARE(unlocked.count(), 1);
        locker->hide();
        QTRY_VERIFY_WITH_TIMEOUT(locker->isVisible(), 1000); // locks again
        delete locker;
        QTest::qWait(50);
        QVERIFY(!QWidget::keyboardGrabber());
    }
};

QTEST_MAIN(tst_ScreenLocker)
#include "tst_ScreenLocker.moc"
