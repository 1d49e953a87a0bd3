/*
 * Checks the in-place transform of a pair of real and imaginary float arrays against results known
 * in closed form, against the series transforms of the Math class, and against its own inverse.
 * The constructor takes the number of bits, so 3 gives 8 points. The flag picks the direction, and
 * only the direction with flag false divides by the number of points. Each test builds its own
 * transform and data, so the tests share no state and can run in any order.
 */
#include <MTools/MFft.h>
#include <MTools/Math.h>

#include <QtTest>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using MTools::MFft;

class tst_MFft : public QObject
{
    Q_OBJECT

private slots:
    void impulse_data();
    void impulse();
    void toneLandsInItsBin_data();
    void toneLandsInItsBin();
    void roundTrip();
    void agreesWithTheSeriesTransforms();
    void sizeIsHeldToTheTable();
};

void tst_MFft::impulse_data()
{
    // With the impulse at k = 0 the sum for each bin has a single term, 1 times a kernel of 1. So
    // all bins are equal, and the value shows the scaling alone: 1/8 = 0.125 or 1.
    QTest::addColumn<bool>("flag");
    QTest::addColumn<float>("value");
    QTest::newRow("forward divides by n") << false << 1.0f / 8.0f;
    QTest::newRow("backward unscaled") << true << 1.0f;
}

void tst_MFft::impulse()
{
    QFETCH(bool, flag);
    QFETCH(float, value);
    auto fft = std::make_unique<MFft>(3);
    QCOMPARE(fft->size(), 8);
    std::vector<float> re(8, 0.0f), im(8, 0.0f);
    re[0] = 1.0f;
    fft->transform(re.data(), im.data(), flag);
    for (int j = 0; j < 8; ++j) {
        QCOMPARE(re[j], value);
        QCOMPARE(im[j], 0.0f);
    }
}

void tst_MFft::toneLandsInItsBin_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("bin");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("peak");
    QTest::addColumn<float>("height");

    // e^(+2 pi i bin k/n) meets the kernel e^(-2 pi i jk/n) at j = bin, and
    // e^(+2 pi i jk/n) at j = n - bin.
    QTest::newRow("n 16, bin 3, forward") << 4 << 3 << false << 3 << 1.0f;
    // The backward tone peaks at 16 - 3 = 13, and its height is the unscaled sum of 16 terms of
    // magnitude 1.
    QTest::newRow("n 16, bin 3, backward") << 4 << 3 << true << 13 << 16.0f;
    QTest::newRow("n 1024, bin 100, forward") << 10 << 100 << false << 100 << 1.0f;
    QTest::newRow("n 1024, bin 0, forward") << 10 << 0 << false << 0 << 1.0f;
}

void tst_MFft::toneLandsInItsBin()
{
    QFETCH(int, bits);
    QFETCH(int, bin);
    QFETCH(bool, flag);
    QFETCH(int, peak);
    QFETCH(float, height);
    auto fft = std::make_unique<MFft>(bits);
    const int n = fft->size();
    std::vector<float> re(n), im(n);
    for (int k = 0; k < n; ++k) {
        re[k] = float(std::cos(2 * M_PI * bin * k / n));
        im[k] = float(std::sin(2 * M_PI * bin * k / n));
    }
    fft->transform(re.data(), im.data(), flag);
    // 6.283185 stands in for 2 pi, so the bins leak a little.
    const float tolerance = 1e-3f * height;
    for (int j = 0; j < n; ++j) {
        // The magnitude leaves the phase out of the comparison, so only the place and height of
        // the peak count.
        const float magnitude = std::hypot(re[j], im[j]);
        const float expected = j == peak ? height : 0.0f;
        if (qAbs(magnitude - expected) > tolerance)
            QFAIL(qPrintable(QStringLiteral("bin %1: %2, expected %3").arg(j).arg(magnitude).arg(expected)));
    }
}

void tst_MFft::roundTrip()
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    auto fft = std::make_unique<MFft>(12);
    const int n = fft->size();
    std::vector<float> re(n), im(n);
    for (int k = 0; k < n; ++k) {
        re[k] = value(random);
        im[k] = value(random);
    }
    // The transform overwrites its input, so the originals are kept for the comparison.
    const std::vector<float> re0 = re, im0 = im;
    fft->transform(re.data(), im.data(), false);
    // The forward pass has already divided by n, so the pair gives back the input without further
    // scaling.
    fft->transform(re.data(), im.data(), true);
    for (int k = 0; k < n; ++k) {
        if (qAbs(re[k] - re0[k]) > 1e-3f || qAbs(im[k] - im0[k]) > 1e-3f)
            QFAIL(qPrintable(QStringLiteral("k %1: %2 %3").arg(k).arg(re[k]).arg(re0[k])));
    }
}

void tst_MFft::agreesWithTheSeriesTransforms()
{
    // flag false is the series inverseFft, flag true the series fft.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    auto fft = std::make_unique<MFft>(6);
    const int n = fft->size();
    for (bool flag : { false, true }) {
        std::vector<float> re(n), im(n);
        for (int k = 0; k < n; ++k) {
            re[k] = value(random);
            im[k] = value(random);
        }
        // Both implementations work in place, so each needs its own copy of the same input.
        std::vector<float> re2 = re, im2 = im;
        fft->transform(re.data(), im.data(), flag);
        if (flag)
            MTools::Math::fft(n, re2.data(), im2.data());
        else
            MTools::Math::inverseFft(n, re2.data(), im2.data());
        for (int j = 0; j < n; ++j) {
            QVERIFY(qAbs(re[j] - re2[j]) < 1e-3f);
            QVERIFY(qAbs(im[j] - im2[j]) < 1e-3f);
        }
    }
}

void tst_MFft::sizeIsHeldToTheTable()
{
    // Bits above 15 are held to 15, which gives 2^15 = 32768 points, and bits below 0 are held to
    // 0, which gives 2^0 = 1.
    QCOMPARE(std::make_unique<MFft>(20)->size(), 32768);
    QCOMPARE(std::make_unique<MFft>(-3)->size(), 1);
    // One point transforms to itself.
    float re = 2.0f, im = -1.0f;
    std::make_unique<MFft>(0)->transform(&re, &im, false);
    QCOMPARE(re, 2.0f);
    QCOMPARE(im, -1.0f);
}

QTEST_GUILESS_MAIN(tst_MFft)
#include "tst_MFft.moc"
