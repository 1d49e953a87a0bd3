/*
 * Takes a progress line through lists of set and add steps and compares its value after each one,
 * so a wrong value in between cannot hide behind a right final one. Step and expected value are
 * paired by index, so both lists of a row need the same length. Together the rows demand a value
 * that starts at 0, never falls and stops at 100.
 */
#include <graphics/ProgressLine.h>

#include <QtTest>

#include <limits>

using MGraphX::ProgressLine;

class tst_ProgressLine : public QObject
{
    Q_OBJECT
private slots:
    // Steps are "set N" or "add N"; after each the progress is as listed.
    void steps_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QVector<int>>("progress");
        QTest::newRow("set never lowers") << QStringList{"set 40", "set 20", "set 150"} << QVector<int>{40, 40, 100};
        QTest::newRow("negative set") << QStringList{"set 30", "set -1"} << QVector<int>{30, 30};
        QTest::newRow("set 0") << QStringList{"set 0"} << QVector<int>{0};
        QTest::newRow("negative add") << QStringList{"add -5", "set 10", "add -5"} << QVector<int>{0, 10, 10};
        QTest::newRow("add to the top") << QStringList{"set 90", "add 30"} << QVector<int>{90, 100};
        QTest::newRow("add in steps") << QStringList{"add 25", "add 25", "add 0"} << QVector<int>{25, 50, 50};
        // 50 plus the largest int does not fit in an int, so the sum must be limited without
        // overflowing to give 100.
        QTest::newRow("add the largest int")
            << QStringList{"add 50", QString("add %1").arg(std::numeric_limits<int>::max())} << QVector<int>{50, 100};
    }

    void steps()
    {
        QFETCH(QStringList, steps);
        QFETCH(QVector<int>, progress);
        ProgressLine line(1, 2, 300, 4, 0xFF0000);
        QCOMPARE(line.progress(), 0);
        for (int i = 0; i < steps.size(); ++i) {
            const QStringList parts = steps[i].split(' ');
            const int value = parts[1].toInt();
            if (parts[0] == "set")
                line.setProgress(value);
            else
                line.addProgress(value);
            QCOMPARE(line.progress(), progress[i]);
        }
        // Neither hook may move the progress.
        line.firstHook();
        line.secondHook();
        QCOMPARE(line.progress(), progress.last());
    }
};

QTEST_APPLESS_MAIN(tst_ProgressLine)
#include "tst_ProgressLine.moc"
