/*
 * Checks the float statistics of MTools against results worked out by hand. The single functions
 * come first; boxSummary, which joins quartiles, whiskers and outliers, is then tested by
 * positions in the sorted data and by sets with known outliers. Several inputs are unsorted, since
 * sorting is not left to the caller. The last test pins what comes back when there are too few
 * values.
 */
#include <MTools/Statistics.h>

#include <QtTest>

#include <cmath>

namespace {

// The tolerance is relative to the expected value b when b is larger than 1 in size, and a flat
// 1e-5 below that: 0.001 for b = 100, 0.00001 for b = 0.5.
bool near(float a, float b)
{
    return qAbs(a - b) <= 1e-5f * qMax(1.0f, qAbs(b));
}

} // namespace

class tst_Statistics : public QObject
{
    Q_OBJECT

private slots:
    void moments();
    void median_data();
    void median();
    void ranks_data();
    void ranks();
    void quartileRule_data();
    void quartileRule();
    void whiskersAndOutliers_data();
    void whiskersAndOutliers();
    void belowMinimumSizes();
};

// For 1 2 3 4 the squared distances from the mean 2.5 add up to 5, and the variance divides by n -
// 1 = 3. The standard error is the deviation over the root of 4. The last sum starts at 2^24,
// where neighbouring floats are 2 apart, so adding 1 twice in float would change nothing.
void tst_Statistics::moments()
{
    const QVector<float> v { 1, 2, 3, 4 };
    QCOMPARE(MTools::sum(v), 10.0f);
    QCOMPARE(MTools::sumOfSquares(v), 30.0f);
    QCOMPARE(MTools::minimum(QVector<float> { 3, -1, 2 }), -1.0f);
    QCOMPARE(MTools::maximum(QVector<float> { 3, -1, 7 }), 7.0f);
    QCOMPARE(MTools::mean(v), 2.5f);
    QVERIFY(near(MTools::variance(v), 5.0f / 3.0f));
    QVERIFY(near(MTools::deviation(v), std::sqrt(5.0f / 3.0f)));
    QVERIFY(near(MTools::standardError(v), std::sqrt(5.0f / 3.0f) / 2.0f));
    // Sums gather in double precision: a large offset does not swallow the
    // small values.
    QCOMPARE(MTools::sum(QVector<float> { 16777216.0f, 1.0f, 1.0f }), 16777218.0f);
}

void tst_Statistics::median_data()
{
    QTest::addColumn<QVector<float>>("values");
    QTest::addColumn<float>("median");
    QTest::newRow("5 1 3") << QVector<float> { 5, 1, 3 } << 3.0f;
    QTest::newRow("4 1 3 2") << QVector<float> { 4, 1, 3, 2 } << 2.5f;
    QTest::newRow("one value") << QVector<float> { 7 } << 7.0f;
    // No values give 0 here, whereas mean is expected to give NaN.
    QTest::newRow("empty") << QVector<float> {} << 0.0f;
}

void tst_Statistics::median()
{
    QFETCH(QVector<float>, values);
    QFETCH(float, median);
    QCOMPARE(MTools::median(values), median);
}

void tst_Statistics::ranks_data()
{
    QTest::addColumn<QVector<float>>("values");
    QTest::addColumn<QVector<float>>("ranks");
    // Equal values share the mean of the places they fill: the two 20s stand at 2 and 3, so both
    // get 2.5.
    QTest::newRow("10 20 20 30") << QVector<float> { 10, 20, 20, 30 } << QVector<float> { 1, 2.5f, 2.5f, 4 };
    QTest::newRow("1 1 2 2") << QVector<float> { 1, 1, 2, 2 } << QVector<float> { 1.5f, 1.5f, 3.5f, 3.5f };
    // Ranks follow the sorted order, not the input's.
    QTest::newRow("3 1 2") << QVector<float> { 3, 1, 2 } << QVector<float> { 1, 2, 3 };
    QTest::newRow("all equal") << QVector<float> { 4, 4, 4 } << QVector<float> { 2, 2, 2 };
    QTest::newRow("one value") << QVector<float> { 9 } << QVector<float> { 1 };
    QTest::newRow("empty") << QVector<float> {} << QVector<float> {};
}

void tst_Statistics::ranks()
{
    QFETCH(QVector<float>, values);
    QFETCH(QVector<float>, ranks);
    QCOMPARE(MTools::ranks(values), ranks);
}

void tst_Statistics::quartileRule_data()
{
    // Values 10, 20, 30, ... so that positions in the sorted data are easy
    // to read off the quartiles.
    QTest::addColumn<int>("n");
    QTest::addColumn<float>("lower");
    QTest::addColumn<float>("upper");
    // The names count sorted positions from 0, so d1 is 20 and d2 is 30, and for n = 5 the lower
    // quartile is (20 + 30) / 2 = 25. In these rows sizes that leave 0 or 3 when divided by 4 take
    // a single value, and those that leave 1 or 2 take the mean of two neighbours.
    QTest::newRow("3: d1, d2") << 3 << 20.0f << 30.0f;
    QTest::newRow("4: d1, d3") << 4 << 20.0f << 40.0f;
    QTest::newRow("5: (d1+d2)/2, (d3+d4)/2") << 5 << 25.0f << 45.0f;
    QTest::newRow("6: (d1+d2)/2, (d4+d5)/2") << 6 << 25.0f << 55.0f;
    QTest::newRow("7: d2, d5") << 7 << 30.0f << 60.0f;
    QTest::newRow("8: d2, d6") << 8 << 30.0f << 70.0f;
    QTest::newRow("9: (d2+d3)/2, (d6+d7)/2") << 9 << 35.0f << 75.0f;
}

void tst_Statistics::quartileRule()
{
    QFETCH(int, n);
    QFETCH(float, lower);
    QFETCH(float, upper);
    QVector<float> values;
    for (int i = n; i >= 1; --i) // unsorted input
        values.append(10.0f * i);
    const MTools::BoxSummary box = MTools::boxSummary(values);
    QCOMPARE(box.lowerQuartile, lower);
    QCOMPARE(box.upperQuartile, upper);
    // Both sides come from MTools, so this checks that the summary agrees with the single
    // functions, not the numbers themselves.
    QCOMPARE(box.median, MTools::median(values));
    QCOMPARE(box.mean, MTools::mean(values));
}

void tst_Statistics::whiskersAndOutliers_data()
{
    // The fences noted with the rows lie one interquartile range outside the quartiles: 52 - 2.5 =
    // 49.5 gives 2.5 - 49.5 = -47 and 52 + 49.5 = 101.5. A whisker ends at the outermost value
    // inside its fence, not at the fence itself: with -0.5 and 11.5 the whiskers are 1 and 8.
    QTest::addColumn<QVector<float>>("values");
    QTest::addColumn<float>("lowerQuartile");
    QTest::addColumn<float>("upperQuartile");
    QTest::addColumn<float>("lowerWhisker");
    QTest::addColumn<float>("upperWhisker");
    QTest::addColumn<QVector<float>>("outliers");

    // Fences -47 and 101.5 take in every value.
    QTest::newRow("1 2 3 4 100") << QVector<float> { 1, 2, 3, 4, 100 } << 2.5f << 52.0f << 1.0f << 100.0f
                                 << QVector<float> {};
    // Fences -0.5 and 11.5.
    QTest::newRow("high outlier") << QVector<float> { 100, 1, 2, 3, 4, 5, 6, 7, 8 } << 3.5f << 7.5f << 1.0f << 8.0f
                                  << QVector<float> { 100 };
    // Eleven values: quartiles d3 and d8, fences -3 and 12.
    QTest::newRow("outliers on both sides") << QVector<float> { 8, -100, 1, 2, 3, 4, 5, 6, 7, 50, -40 }
                                            << 2.0f << 7.0f << 1.0f << 8.0f << QVector<float> { -100, -40, 50 };
}

void tst_Statistics::whiskersAndOutliers()
{
    QFETCH(QVector<float>, values);
    QFETCH(float, lowerQuartile);
    QFETCH(float, upperQuartile);
    QFETCH(float, lowerWhisker);
    QFETCH(float, upperWhisker);
    QFETCH(QVector<float>, outliers);
    const MTools::BoxSummary box = MTools::boxSummary(values);
    QCOMPARE(box.lowerQuartile, lowerQuartile);
    QCOMPARE(box.upperQuartile, upperQuartile);
    QCOMPARE(box.lowerWhisker, lowerWhisker);
    QCOMPARE(box.upperWhisker, upperWhisker);
    // Outliers are expected in ascending order: 50 comes before -40 in the input but last here.
    QCOMPARE(box.outliers, outliers);
}

void tst_Statistics::belowMinimumSizes()
{
    // Results are not defined here; the calls must stay inside the data.
    QVERIFY(std::isnan(MTools::minimum({})));
    QVERIFY(std::isnan(MTools::maximum({})));
    QVERIFY(std::isnan(MTools::mean({})));
    // One value leaves a divisor of n - 1 = 0, and the expected answer is NaN, not 0.
    QVERIFY(std::isnan(MTools::variance({ 1 })));
    QCOMPARE(MTools::sum({}), 0.0f);
    QCOMPARE(MTools::sumOfSquares({}), 0.0f);

    const MTools::BoxSummary two = MTools::boxSummary({ 4, 2 });
    QCOMPARE(two.median, 3.0f);
    QVERIFY(two.outliers.isEmpty());
    const MTools::BoxSummary one = MTools::boxSummary({ 5 });
    QCOMPARE(one.lowerQuartile, 5.0f);
    QCOMPARE(one.upperQuartile, 5.0f);
    const MTools::BoxSummary none = MTools::boxSummary({});
    QVERIFY(none.outliers.isEmpty());
}

QTEST_GUILESS_MAIN(tst_Statistics)
#include "tst_Statistics.moc"
