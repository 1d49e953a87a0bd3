/*
 * Computes descriptive statistics over a series of floats, sorting a copy where order matters, so
 * the caller's vector stays unchanged. The spread measures build on each other: variance combines
 * the two double sums, deviation takes its root, and standardError divides that by the root of the
 * count. NaN marks a mean, extreme or variance the series is too short for, while the median of an
 * empty one is 0.
 */
#include "Statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace MTools {

namespace {

double sumOf(const QVector<float>& v)
{
    double total = 0.0;
    for (float x : v)
        total += x;
    return total;
}

double sumOfSquaresOf(const QVector<float>& v)
{
    double total = 0.0;
    for (float x : v)
        total += double(x) * x;
    return total;
}

QVector<float> sorted(const QVector<float>& v)
{
    QVector<float> copy = v;
    std::sort(copy.begin(), copy.end());
    return copy;
}

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

} // namespace

float sum(const QVector<float>& v)
{
    return float(sumOf(v));
}

float sumOfSquares(const QVector<float>& v)
{
    return float(sumOfSquaresOf(v));
}

float minimum(const QVector<float>& v)
{
    if (v.isEmpty())
        return notANumber;
    float result = v.first();
    for (float x : v) {
        if (x < result)
            result = x;
    }
    return result;
}

float maximum(const QVector<float>& v)
{
    if (v.isEmpty())
        return notANumber;
    float result = v.first();
    for (float x : v) {
        if (x > result)
            result = x;
    }
    return result;
}

float mean(const QVector<float>& v)
{
    if (v.isEmpty())
        return notANumber;
    return float(sumOf(v) / v.size());
}

float variance(const QVector<float>& v)
{
    const int n = v.size();
    if (n < 2)
        return notANumber;
    const double total = sumOf(v);
    // Sample variance, with n - 1 as divisor: 1, 2, 3 have sum 6 and squares 14, giving (14 - 36 /
    // 3) / 2 = 1. Staying in double until the end matters because the subtraction can cancel most
    // leading digits.
    return float((sumOfSquaresOf(v) - total * total / n) / (n - 1));
}

float deviation(const QVector<float>& v)
{
    return std::sqrt(variance(v));
}

float standardError(const QVector<float>& v)
{
    return deviation(v) / std::sqrt(float(v.size()));
}

float median(const QVector<float>& v)
{
    const int n = v.size();
    if (n == 0)
        return 0.0f;
    if (n == 1)
        return v.first();
    const QVector<float> d = sorted(v);
    // One-based position of the middle: five values give e = 3 and d[2], four give e = 2 and the
    // mean of d[1] and d[2].
    const int e = (n + 1) / 2;
    if (n % 2)
        return d[e - 1];
    return (d[e - 1] + d[e]) / 2.0f;
}

BoxSummary boxSummary(const QVector<float>& v)
{
    BoxSummary summary;
    const int n = v.size();
    summary.mean = mean(v);
    summary.median = median(v);
    if (n == 0) {
        summary.lowerQuartile = summary.upperQuartile = notANumber;
        summary.lowerWhisker = summary.upperWhisker = notANumber;
        return summary;
    }
    const QVector<float> d = sorted(v);
    // With fewer than three values the positions below would leave the data;
    // they are held at its ends.
    auto at = [&](int i) { return d[std::clamp(i, 0, n - 1)]; };

    const int m = (n + 1) / 2 - 1;
    const int k = m / 2;
    if (m % 2) {
        summary.lowerQuartile = at(k + 1);
        summary.upperQuartile = at(n - k - 1);
    } else {
        summary.lowerQuartile = (at(k) + at(k + 1)) / 2.0f;
        summary.upperQuartile = (at(n - k - 1) + at(n - k)) / 2.0f;
    }

    // The fences lie one interquartile range outside the quartiles: quartiles 2 and 5 give -1 and
    // 8.
    const float lowerFence = 2.0f * summary.lowerQuartile - summary.upperQuartile;
    const float upperFence = 2.0f * summary.upperQuartile - summary.lowerQuartile;
    // Each whisker starts at the opposite end of the data, so that the loop can move it outward to
    // the furthest value still within its fence.
    summary.lowerWhisker = d.last();
    summary.upperWhisker = d.first();
    for (float x : d) {
        if (x >= lowerFence && x < summary.lowerWhisker)
            summary.lowerWhisker = x;
        if (x <= upperFence && x > summary.upperWhisker)
            summary.upperWhisker = x;
    }
    for (float x : d) {
        if (x < summary.lowerWhisker || x > summary.upperWhisker)
            summary.outliers.append(x);
    }
    return summary;
}

QVector<float> ranks(const QVector<float>& v)
{
    const QVector<float> d = sorted(v);
    const int n = d.size();
    QVector<float> result(n);
    for (int first = 0; first < n;) {
        int last = first;
        while (last + 1 < n && d[last + 1] == d[first])
            ++last;
        // Positions first..last hold ranks first + 1 .. last + 1.
        const float shared = float(first + last + 2) / 2.0f;
        // Tied values get the mean of their ranks: sorted 3, 3, 5 has first = 0 and last = 1 for
        // the tie, so the ranks are 1.5, 1.5, 3.
        for (int p = first; p <= last; ++p)
            result[p] = shared;
        first = last + 1;
    }
    return result;
}

} // namespace MTools
