#pragma once

#include <QVector>

namespace MTools {

// Five-number summary with mean and outliers, as drawn in a box plot.
struct BoxSummary
{
    float mean = 0.0f;
    float median = 0.0f;
    float lowerQuartile = 0.0f;
    float upperQuartile = 0.0f;
    float lowerWhisker = 0.0f;
    float upperWhisker = 0.0f;
    QVector<float> outliers;
};

// Descriptive statistics of a series of floats. Sums are accumulated in
// double precision. Calls below a function's minimum size (an empty vector
// for minimum and maximum, fewer than three values for boxSummary, fewer
// than two for ranks) return without touching memory they do not own.
float sum(const QVector<float>& v);
float sumOfSquares(const QVector<float>& v);
float minimum(const QVector<float>& v);
float maximum(const QVector<float>& v);
float mean(const QVector<float>& v);
float variance(const QVector<float>& v);
float deviation(const QVector<float>& v);
float standardError(const QVector<float>& v);
float median(const QVector<float>& v);
BoxSummary boxSummary(const QVector<float>& v);
// Ranks in ascending order of the values (not in the input's order); equal
// values share the mean of their ranks.
QVector<float> ranks(const QVector<float>& v);

} // namespace MTools
