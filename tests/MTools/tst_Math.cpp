/*
 * Checks the static math functions against the standard library, hand-computed values and one
 * another, covering degree tables, series, factorials, Newton's root, integration and Fourier
 * transforms. Arguments outside a function's domain are tested mainly for returning in good time.
 * Precision, the construction count and the tables are shared by the whole class, so a change made
 * in one test would reach the next. Tests that alter the precision therefore hold a
 * PrecisionGuard, and counts are compared with a value read at the start.
 */
#include <MTools/Math.h>

#include <QtTest>

#include <climits>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

using MTools::Math;

namespace {

// A constant integrand makes the integral equal to the width covered, so the result shows how many
// strips were summed.
float one(float)
{
    return 1.0f;
}

float identity(float x)
{
    return x;
}

// Restores the class-wide precision when a test changed it.
struct PrecisionGuard
{
    // The value is captured when the guard is created, so the guard must be declared before the
    // precision is changed. The destructor also runs when a failing check returns early.
    float saved = Math::precision;
    ~PrecisionGuard() { Math::setPrecision(saved); }
};

} // namespace

class tst_Math : public QObject
{
    Q_OBJECT

private slots:
    void degreeTablesFilledBeforeMain();
    void degreeTablesMatchTheLibrary();
    void degreesReduceIntoTheTable_data();
    void degreesReduceIntoTheTable();
    void laterConstructionsChangeNothing();
    void smallHelpers();
    void factorials_data();
    void factorials();
    void seriesInsideTheirDomains_data();
    void seriesInsideTheirDomains();
    void callsOutsideTheDomainsReturn_data();
    void callsOutsideTheDomainsReturn();
    void newtonRoot();
    void integrate();
    void fftOfKnownSignals();
    void fftRoundTrip();
    void fftIgnoresSizesItCannotTransform();
};

void tst_Math::degreeTablesFilledBeforeMain()
{
    // Nothing in this test has constructed a Math object yet, so the values seen here come from a
    // construction during static initialization.
    QCOMPARE(Math::precision, 1e-10f);
    QVERIFY(Math::constructions >= 1);
    QCOMPARE(Math::cosTable[0], 1.0f);
    QVERIFY(qAbs(Math::sinTable[90] - 1.0f) <= 1e-6f);
    QVERIFY(qAbs(Math::cosTable[180] + 1.0f) <= 1e-6f);
    // The single-precision pi leaves residues of the order of 1e-7.
    QVERIFY(qAbs(Math::sinTable[180]) < 1e-6f);
    QVERIFY(qAbs(Math::cosTable[90]) < 1e-6f);
}

void tst_Math::degreeTablesMatchTheLibrary()
{
    for (int d = 0; d < 360; ++d) {
        // The reference angle is computed in double precision, so the tolerance is spent on the
        // table's own error.
        const double a = d * M_PI / 180.0;
        if (qAbs(Math::sinTable[d] - std::sin(a)) > 1e-5 || qAbs(Math::cosTable[d] - std::cos(a)) > 1e-5)
            QFAIL(qPrintable(QStringLiteral("degree %1: sin %2, cos %3").arg(d).arg(Math::sinTable[d]).arg(Math::cosTable[d])));
    }
}

void tst_Math::degreesReduceIntoTheTable_data()
{
    QTest::addColumn<int>("degrees");
    QTest::addColumn<int>("entry");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("359") << 359 << 359;
    QTest::newRow("360") << 360 << 0;
    QTest::newRow("450") << 450 << 90;
    QTest::newRow("-1") << -1 << 359;
    QTest::newRow("-90") << -90 << 270;
    // The remainder is already 0 here. Adding 360 to it without a further check would give 360,
    // one past the last entry.
    QTest::newRow("-360") << -360 << 0;
    // The remainder of -725 by 360 is -5 in C++, and adding 360 gives 355.
    QTest::newRow("-725") << -725 << 355;
    QTest::newRow("INT_MAX") << INT_MAX << INT_MAX % 360;
    // The remainder is -128, so the entry is 232. Making the angle positive before reducing it
    // would overflow.
    QTest::newRow("INT_MIN") << INT_MIN << (INT_MIN % 360) + 360;
}

void tst_Math::degreesReduceIntoTheTable()
{
    QFETCH(int, degrees);
    QFETCH(int, entry);
    // Comparing addresses shows that the reference leads to the very table entry, which equal
    // values alone could not prove.
    QCOMPARE(&Math::sinDeg(degrees), &Math::sinTable[entry]);
    QCOMPARE(&Math::cosDeg(degrees), &Math::cosTable[entry]);
    QCOMPARE(Math::tanDeg(degrees), Math::sinTable[entry] / Math::cosTable[entry]);
}

void tst_Math::laterConstructionsChangeNothing()
{
    PrecisionGuard guard;
    const int before = Math::constructions;
    const float sin30 = Math::sinTable[30];
    {
        // The precision passed to a later construction is ignored: only the count changes, and the
        // shared precision stays at 1e-10.
        Math another(0.5f);
        QCOMPARE(Math::constructions, before + 1);
    }
    QCOMPARE(Math::constructions, before + 1); // never decreases
    QCOMPARE(Math::precision, 1e-10f);
    QCOMPARE(Math::sinTable[30], sin30);

    Math::setPrecision(0.5f);
    QCOMPARE(Math::precision, 0.5f);
    // The tables are not computed again when the precision changes, however coarse the new one is.
    QCOMPARE(Math::sinTable[30], sin30);
}

void tst_Math::smallHelpers()
{
    QCOMPARE(Math::abs(-3.5f), 3.5f);
    QCOMPARE(Math::abs(2.0f), 2.0f);
    // Ties give the second argument, which the sign of zero shows.
    QVERIFY(std::signbit(Math::max(0.0f, -0.0f)));
    QVERIFY(!std::signbit(Math::max(-0.0f, 0.0f)));
    QVERIFY(std::signbit(Math::min(0.0f, -0.0f)));
    QCOMPARE(Math::max(1.0f, 2.0f), 2.0f);
    QCOMPARE(Math::min(1.0f, 2.0f), 1.0f);
    QCOMPARE(Math::trunc(-2.7f), -2.0f);
    QCOMPARE(Math::trunc(2.7f), 2.0f);
    // Outside the 32-bit range there is no fraction left to cut.
    QCOMPARE(Math::trunc(3e9f), 3e9f);
    QCOMPARE(Math::trunc(-1e30f), -1e30f);
    // NaN fails every range comparison, so it has to come through without being converted to an
    // integer.
    QVERIFY(std::isnan(Math::trunc(std::numeric_limits<float>::quiet_NaN())));
    QCOMPARE(Math::power(2.0f, 3), 8.0f);
    QCOMPARE(Math::power(2.0f, 0), 1.0f);
    // A negative exponent multiplies nothing and gives 1, just like exponent 0; it does not give
    // 1/8.
    QCOMPARE(Math::power(2.0f, -3), 1.0f);
    // The product becomes infinite after a few dozen factors, and the call must still come to an
    // end for the largest exponent.
    QVERIFY(std::isinf(Math::power(10.0f, INT_MAX)));
    QCOMPARE(Math::degToRad(180), Math::pi);
    QCOMPARE(Math::atanPlusHalfPi(0.0f), Math::halfPi);
    QVERIFY(qAbs(Math::sec(0.5f) - 1.0f / float(std::cos(0.5))) < 1e-6f);
}

void tst_Math::factorials_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("intResult");
    QTest::addColumn<float>("floatResult");

    QTest::newRow("0") << 0 << 1 << 1.0f;
    QTest::newRow("1") << 1 << 1 << 1.0f;
    QTest::newRow("5") << 5 << 120 << 120.0f;
    QTest::newRow("12") << 12 << 479001600 << 479001600.0f;
    // The int form wraps around at 32 bits from 13! on.
    QTest::newRow("13") << 13 << 1932053504 << 6227020800.0f;
    // The factors up to 34 contain 2 exactly 17 + 8 + 4 + 2 + 1 = 32 times, so the low 32 bits are
    // all zero. In single precision the value still fits, just under the limit of about 3.4e38.
    QTest::newRow("34 wraps to 0") << 34 << 0 << 2.9523279e38f;
    QTest::newRow("35 overflows single precision") << 35 << 0 << std::numeric_limits<float>::infinity();
    // Arguments that never reach 0 by steps of 1 end at the first factor
    // not above 0.
    QTest::newRow("-1") << -1 << 1 << 1.0f;
    QTest::newRow("INT_MIN") << INT_MIN << 1 << 1.0f;
    QTest::newRow("INT_MAX") << INT_MAX << 0 << std::numeric_limits<float>::infinity();
}

void tst_Math::factorials()
{
    QFETCH(int, n);
    QFETCH(int, intResult);
    QFETCH(float, floatResult);
    QCOMPARE(Math::factorial(n), intResult);
    // The cast selects the floating-point overload, which goes to infinity where the int form
    // wraps.
    QCOMPARE(Math::factorial(float(n)), floatResult);
}

void tst_Math::seriesInsideTheirDomains_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<float>("x");
    QTest::addColumn<double>("expected");
    // A tolerance of 0 demands the exact result, as for exp 0 or ln 1.
    QTest::addColumn<double>("tolerance");

    QTest::newRow("exp 0") << "exp" << 0.0f << 1.0 << 0.0;
    QTest::newRow("exp 1") << "exp" << 1.0f << std::exp(1.0) << 1e-6;
    // Partial sums 1, -1, ... once ended these two at -1.
    QTest::newRow("exp -2") << "exp" << -2.0f << std::exp(-2.0) << 1e-6;
    QTest::newRow("cos 2") << "cos" << 2.0f << std::cos(2.0) << 1e-6;
    QTest::newRow("exp 10") << "exp" << 10.0f << std::exp(10.0) << 1e-2;
    QTest::newRow("ln 1") << "ln" << 1.0f << 0.0 << 0.0;
    QTest::newRow("ln 0.5") << "ln" << 0.5f << std::log(0.5) << 1e-6;
    // The series for ln converges slowly near the ends of its range from 0 to 2, so this row and
    // the one for 0.01 allow more error.
    QTest::newRow("ln 1.9") << "ln" << 1.9f << std::log(1.9) << 1e-5;
    QTest::newRow("ln 0.01") << "ln" << 0.01f << std::log(0.01) << 1e-4;
    QTest::newRow("sin 0") << "sin" << 0.0f << 0.0 << 0.0;
    QTest::newRow("sin 1") << "sin" << 1.0f << std::sin(1.0) << 1e-6;
    QTest::newRow("sin -3") << "sin" << -3.0f << std::sin(-3.0) << 1e-6;
    QTest::newRow("cos 0") << "cos" << 0.0f << 1.0 << 0.0;
    QTest::newRow("cos 3") << "cos" << 3.0f << std::cos(3.0) << 1e-6;
    QTest::newRow("atan 0.5") << "atan" << 0.5f << std::atan(0.5) << 1e-6;
    QTest::newRow("atan -0.9") << "atan" << -0.9f << std::atan(-0.9) << 1e-5;
    QTest::newRow("acos 0") << "acos" << 0.0f << std::acos(0.0) << 1e-6;
    QTest::newRow("acos 0.5") << "acos" << 0.5f << std::acos(0.5) << 1e-6;
    // The column holds only the base. The exponent is fixed at 0.5 in the test, which is why the
    // expected value is a square root.
    QTest::newRow("power 1.5^0.5") << "power" << 1.5f << std::sqrt(1.5) << 1e-6;
}

void tst_Math::seriesInsideTheirDomains()
{
    QFETCH(QString, function);
    QFETCH(float, x);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    float result = 0;
    if (function == "exp")
        result = Math::exp(x);
    else if (function == "ln")
        result = Math::ln(x);
    else if (function == "sin")
        result = Math::sin(x);
    else if (function == "cos")
        result = Math::cos(x);
    else if (function == "atan")
        result = Math::atan(x);
    else if (function == "acos")
        result = Math::acos(x);
    else
        result = Math::power(x, 0.5f);
    // The tolerance is absolute for expected values up to 1 and relative above. For exp 10, about
    // 22026, a tolerance of 1e-2 allows an error of about 220.
    QVERIFY2(qAbs(result - expected) <= tolerance * qMax(1.0, qAbs(expected)),
             qPrintable(QStringLiteral("%1(%2) = %3, expected %4").arg(function).arg(x).arg(result).arg(expected)));
}

void tst_Math::callsOutsideTheDomainsReturn_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<float>("x");

    // Infinity and NaN are worth their own rows because a loop that waits for a term to become
    // small may never see that happen with them.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("ln 3") << "ln" << 3.0f;
    QTest::newRow("ln 0") << "ln" << 0.0f;
    QTest::newRow("ln -1") << "ln" << -1.0f;
    QTest::newRow("ln 2") << "ln" << 2.0f;
    QTest::newRow("atan 2") << "atan" << 2.0f;
    QTest::newRow("atan 1") << "atan" << 1.0f;
    QTest::newRow("atan -1e30") << "atan" << -1e30f;
    // The accepted range of acos ends before 1: 0.5 is among the accurate rows above, while 0.9 is
    // only required to return.
    QTest::newRow("acos 0.9") << "acos" << 0.9f;
    QTest::newRow("acos 1") << "acos" << 1.0f;
    QTest::newRow("acos 2") << "acos" << 2.0f;
    QTest::newRow("power 3^0.5") << "power" << 3.0f;
    QTest::newRow("power -1^0.5") << "power" << -1.0f;
    QTest::newRow("exp 1e6") << "exp" << 1e6f;
    QTest::newRow("exp -1e6") << "exp" << -1e6f;
    QTest::newRow("sin 1e20") << "sin" << 1e20f;
    QTest::newRow("cos -1e20") << "cos" << -1e20f;
    QTest::newRow("sin inf") << "sin" << inf;
    QTest::newRow("cos nan") << "cos" << nan;
    QTest::newRow("exp nan") << "exp" << nan;
    QTest::newRow("sqrt -1") << "sqrt" << -1.0f;
    QTest::newRow("sqrt inf") << "sqrt" << inf;
    QTest::newRow("sqrt nan") << "sqrt" << nan;
    QTest::newRow("sqrt 3e38") << "sqrt" << 3e38f;
    QTest::newRow("factorial 2.5") << "factorial" << 2.5f;
    QTest::newRow("factorial -0.5") << "factorial" << -0.5f;
    QTest::newRow("factorial 1e30") << "factorial" << 1e30f;
}

void tst_Math::callsOutsideTheDomainsReturn()
{
    // The values are unspecified; the point is that each call comes back
    // promptly (these used to loop or recurse without end).
    QFETCH(QString, function);
    QFETCH(float, x);
    // The time is judged after the call has come back, so this finds slow calls but cannot
    // interrupt one that never ends.
    QElapsedTimer clock;
    clock.start();
    float result = 0;
    if (function == "ln")
        result = Math::ln(x);
    else if (function == "atan")
        result = Math::atan(x);
    else if (function == "acos")
        result = Math::acos(x);
    else if (function == "power")
        result = Math::power(x, 0.5f);
    else if (function == "exp")
        result = Math::exp(x);
    else if (function == "sin")
        result = Math::sin(x);
    else if (function == "cos")
        result = Math::cos(x);
    else if (function == "sqrt")
        result = Math::sqrt(x);
    else
        result = Math::factorial(x);
    Q_UNUSED(result);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("took %1 ms").arg(clock.elapsed())));
    // Although most results are left open, a few are fixed. For -0.5 the first factor is already
    // not above 0, so the empty product 1 is returned.
    if (function == "factorial" && x < 0)
        QCOMPARE(result, 1.0f);
    // The factors go down by 1 while they are above 0: 2.5, 1.5 and 0.5 give 1.875, and -0.5 ends
    // the product.
    if (function == "factorial" && x == 2.5f)
        QCOMPARE(result, 2.5f * 1.5f * 0.5f);
    // The argument lies close to the largest float, so an intermediate overflow would spoil the
    // result. The root is about 1.7e19, so the tolerance of 1e15 is a relative error of about
    // 6e-5.
    if (function == "sqrt" && x == 3e38f)
        QVERIFY(qAbs(result - std::sqrt(3e38)) < 1e15);
}

void tst_Math::newtonRoot()
{
    PrecisionGuard guard;
    QCOMPARE(Math::sqrt(4.0f), 2.0f);
    // The root of 0 is checked against a bound and not for equality, since an iteration may only
    // come near 0.
    QCOMPARE(Math::sqrt(0.0f) < 1e-9f, true);
    QVERIFY(qAbs(Math::sqrt(2.0f) - std::sqrt(2.0f)) < 1e-6f);
    QVERIFY(qAbs(Math::sqrt(1e10f) - 1e5f) < 1e-1f);
    Math::setPrecision(1.0f);
    // With a precision of 1 or more the result no longer depends on the argument: 9, -4 and 100
    // all give 1.
    QCOMPARE(Math::sqrt(9.0f), 1.0f);
    QCOMPARE(Math::sqrt(-4.0f), 1.0f);
    Math::setPrecision(5.0f);
    QCOMPARE(Math::sqrt(100.0f), 1.0f);
}

void tst_Math::integrate()
{
    // 49 strips of 0.02 with left-edge samples, or 50 when the running
    // edge rounds below the upper limit.
    const float area = Math::integrate(0.0f, 1.0f, one);
    QVERIFY2(qAbs(area - 0.98f) < 1e-5f || qAbs(area - 1.0f) < 1e-5f, qPrintable(QString::number(area)));
    const float ramp = Math::integrate(0.0f, 1.0f, identity);
    // With left-edge samples the sum is 0.02 * 0.02 * (0 + 1 + ... + 48) = 0.4704 for 49 strips,
    // and adding strip 49 gives 0.49.
    QVERIFY(qAbs(ramp - 0.4704f) < 1e-4f || qAbs(ramp - 0.49f) < 1e-4f);
    QCOMPARE(Math::integrate(1.0f, 1.0f, one), 0.0f);
    // Reversed limits give 0, not the negative of the integral.
    QCOMPARE(Math::integrate(1.0f, 0.0f, one), 0.0f);
    // An edge too large for the step to move used to keep the loop going.
    QElapsedTimer clock;
    clock.start();
    // Near 1e9 neighbouring floats are 64 apart, so adding 0.02 rounds back to the same value. The
    // upper limit is the very next float, so the running edge would never reach it.
    Math::integrate(1e9f, 1e9f + 64.0f, one);
    QVERIFY(clock.elapsed() < 1000);
}

void tst_Math::fftOfKnownSignals()
{
    const int n = 32;
    std::vector<float> re(n), im(n);

    // A complex tone e^(-2 pi i 3k/n) meets the kernel e^(+2 pi i jk/n) at
    // bin 3 only, with the unscaled sum n.
    for (int k = 0; k < n; ++k) {
        re[k] = float(std::cos(2 * M_PI * 3 * k / n));
        // The minus sign makes the tone the conjugate of the kernel at bin 3, so all 32 products
        // there are 1. In the other bins the products cancel.
        im[k] = float(-std::sin(2 * M_PI * 3 * k / n));
    }
    Math::fft(n, re.data(), im.data());
    for (int j = 0; j < n; ++j) {
        const double magnitude = std::hypot(re[j], im[j]);
        QVERIFY2(qAbs(magnitude - (j == 3 ? n : 0)) < 1e-3, qPrintable(QStringLiteral("bin %1: %2").arg(j).arg(magnitude)));
    }

    // A real cosine at bin 5 splits between bins 5 and n - 5.
    for (int k = 0; k < n; ++k) {
        re[k] = float(std::cos(2 * M_PI * 5 * k / n));
        im[k] = 0;
    }
    Math::fft(n, re.data(), im.data());
    for (int j = 0; j < n; ++j) {
        // A cosine is half the sum of two opposite tones, so each of the two bins gets 32 / 2 = 16
        // and the imaginary parts vanish.
        const double expected = (j == 5 || j == n - 5) ? n / 2.0 : 0.0;
        QVERIFY(qAbs(re[j] - expected) < 1e-3);
        QVERIFY(qAbs(im[j]) < 1e-3);
    }

    // A unit impulse: every bin 1 forward, 1/n back.
    std::fill(re.begin(), re.end(), 0.0f);
    std::fill(im.begin(), im.end(), 0.0f);
    re[0] = 1;
    // Only the inverse is called here, so each real part must be 1/32.
    Math::inverseFft(n, re.data(), im.data());
    for (int j = 0; j < n; ++j) {
        QVERIFY(qAbs(re[j] - 1.0f / n) < 1e-6f);
        QVERIFY(qAbs(im[j]) < 1e-6f);
    }
}

void tst_Math::fftRoundTrip()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // The sizes run from the single point, which has nothing to combine, up to 4096, where
    // rounding errors have many stages to add up.
    for (int n : { 1, 2, 8, 256, 4096 }) {
        std::vector<float> re(n), im(n);
        for (int k = 0; k < n; ++k) {
            re[k] = value(random);
            im[k] = value(random);
        }
        const std::vector<float> re0 = re, im0 = im;
        Math::fft(n, re.data(), im.data());
        // fft leaves its sums unscaled and inverseFft divides by n, so the pair restores the input
        // in this order.
        Math::inverseFft(n, re.data(), im.data());
        for (int k = 0; k < n; ++k) {
            if (qAbs(re[k] - re0[k]) > 1e-4f || qAbs(im[k] - im0[k]) > 1e-4f)
                QFAIL(qPrintable(QStringLiteral("n %1, k %2").arg(n).arg(k)));
        }
    }
}

void tst_Math::fftIgnoresSizesItCannotTransform()
{
    // Zero, a negative size and two sizes that are no powers of two must leave the data untouched.
    // The arrays hold 12 elements, as many as the largest size tried.
    for (int n : { 0, -4, 6, 12 }) {
        std::vector<float> re(12, 1.5f), im(12, -2.0f);
        Math::fft(n, re.data(), im.data());
        Math::inverseFft(n, re.data(), im.data());
        // The comparison is exact, so even a transform followed by its inverse would be likely to
        // show through rounding.
        QCOMPARE(re, std::vector<float>(12, 1.5f));
        QCOMPARE(im, std::vector<float>(12, -2.0f));
    }
}

QTEST_GUILESS_MAIN(tst_Math)
#include "tst_Math.moc"
