/*
 * Checks when a callback handed to FirstPaintHook::after runs: a single time once the window has
 * been painted, and not at all if the window is destroyed first. An event filter on the window
 * records the paint in a flag that the callback reads, while a counter shows how often it ran.
 */
#include <QMWidgets/FirstPaintHook.h>

#include <QPointer>
#include <QWidget>
#include <QtTest>

using QMWidgets::FirstPaintHook;

class tst_FirstPaintHook : public QObject
{
    Q_OBJECT

private slots:
    void runsOnceAfterTheFirstPaint()
    {
        QWidget window;
        int runs = 0;
        bool paintedBefore = false;
        struct PaintWatch : QObject
        {
            bool* paintedBefore;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    *paintedBefore = true;
                // False passes the event on, so the window still paints.
                return false;
            }
        } watch;
        watch.paintedBefore = &paintedBefore;
        window.installEventFilter(&watch);

        FirstPaintHook::after(&window, [&] {
            ++runs;
            QVERIFY(paintedBefore);
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // not before the window is shown

        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(runs, 1);

        window.update();
        window.repaint();
        QTest::qWait(20);
        QCOMPARE(runs, 1);
        QVERIFY(window.findChildren<FirstPaintHook*>().isEmpty());
    }

    void windowGoneBeforePaint()
    {
        int runs = 0;
        {
            QWidget window;
            // The counter lives outside the block because the callback refers to it and the window
            // dies first.
            FirstPaintHook::after(&window, [&] { ++runs; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(tst_FirstPaintHook)
#include "tst_FirstPaintHook.moc"
