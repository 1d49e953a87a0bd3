#include <QMMultiMedia/SampleWarmUp.h>

#include <QWidget>
#include <QtTest>

using QMMultiMedia::SampleWarmUp;

// The sounds to warm are named only after the window's first paint, and once:
// naming them (a folder listed) is work the first frame must not wait for.
class tst_SampleWarmUp : public QObject
{
    Q_OBJECT

private slots:
    void soundsAreNamedOnceAfterTheFirstPaint()
    {
        QWidget window;
        int named = 0;
        SampleWarmUp::afterFirstPaint(&window, [&named] {
            ++named;
            return QStringList();
        });
        QCoreApplication::processEvents();
        QCOMPARE(named, 0);

        window.resize(120, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(named, 1);

        window.repaint();
        QTest::qWait(50);
        QCOMPARE(named, 1);
    }

    void nothingToNameIsNoWarmUp()
    {
        QWidget window;
        SampleWarmUp::afterFirstPaint(&window, std::function<QStringList()>());
        QCOMPARE(window.findChildren<SampleWarmUp*>().size(), 0);
        SampleWarmUp::afterFirstPaint(nullptr, [] { return QStringList(); });
    }
};

QTEST_MAIN(tst_SampleWarmUp)
#include "tst_SampleWarmUp.moc"
