#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <deque>

namespace notesynth {

Biquad Biquad::peaking(double freq, double q, double gainDb)
{
    const double a = std::pow(10.0, gainDb / 40);
    const double w = 2 * kPi * freq / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha / a;
    Biquad f;
    f.b0 = (1 + alpha * a) / a0;
    f.b1 = -2 * std::cos(w) / a0;
    f.b2 = (1 - alpha * a) / a0;
    f.a1 = -2 * std::cos(w) / a0;
    f.a2 = (1 - alpha / a) / a0;
    return f;
}

namespace {

// The second-order high- or low-pass: the same poles, the zeros at the
// other end of the spectrum.
Biquad pass(double freq, double q, bool high)
{
    const double w = 2 * kPi * freq / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    const double edge = high ? 1 + std::cos(w) : 1 - std::cos(w);
    Biquad f;
    f.b0 = edge / 2 / a0;
    f.b1 = (high ? -edge : edge) / a0;
    f.b2 = f.b0;
    f.a1 = -2 * std::cos(w) / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

Biquad shelf(double freq, double gainDb, bool high)
{
    const double a = std::pow(10.0, gainDb / 40);
    const double w = 2 * kPi * freq / kSampleRate;
    const double alpha = std::sin(w) / 2 * std::sqrt(2.0);
    const double cw = std::cos(w);
    const double sa = 2 * std::sqrt(a) * alpha;
    // The low shelf is the high shelf's mirror: the signs of the (a - 1)
    // terms swap.
    const double s = high ? 1 : -1;
    const double a0 = (a + 1) - s * (a - 1) * cw + sa;
    Biquad f;
    f.b0 = a * ((a + 1) + s * (a - 1) * cw + sa) / a0;
    f.b1 = -2 * s * a * ((a - 1) + s * (a + 1) * cw) / a0;
    f.b2 = a * ((a + 1) + s * (a - 1) * cw - sa) / a0;
    f.a1 = 2 * s * ((a - 1) - s * (a + 1) * cw) / a0;
    f.a2 = ((a + 1) - s * (a - 1) * cw - sa) / a0;
    return f;
}

} // namespace

Biquad Biquad::highPass(double freq, double q)
{
    return pass(freq, q, true);
}

Biquad Biquad::lowPass(double freq, double q)
{
    return pass(freq, q, false);
}

Biquad Biquad::bandPass(double freq, double q)
{
    const double w = 2 * kPi * freq / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    Biquad f;
    f.b0 = alpha / a0;
    f.b1 = 0;
    f.b2 = -alpha / a0;
    f.a1 = -2 * std::cos(w) / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::highShelf(double freq, double gainDb)
{
    return shelf(freq, gainDb, true);
}

Biquad Biquad::lowShelf(double freq, double gainDb)
{
    return shelf(freq, gainDb, false);
}

void applyFilters(std::vector<double>& signal, std::vector<Biquad> filters)
{
    for (double& v : signal)
        for (Biquad& f : filters)
            v = f.process(v);
}

namespace {

size_t firstSamples(const std::vector<double>& signal, double seconds)
{
    return std::min(signal.size(), static_cast<size_t>(seconds * kSampleRate));
}

} // namespace

double weightedLoudness(const std::vector<double>& signal, double seconds)
{
    return sound::weightedRmsOf(signal.data(), firstSamples(signal, seconds), kSampleRate);
}

double plainLevel(const std::vector<double>& signal, double seconds)
{
    return sound::rmsOf(signal.data(), firstSamples(signal, seconds));
}

double limitPeaks(std::vector<double>& signal, double ceiling, double releaseSeconds)
{
    const size_t n = signal.size();
    // The gain each sample needs on its own ...
    auto need = [&](size_t i) {
        const double a = std::fabs(signal[i]);
        return a > ceiling ? ceiling / a : 1.0;
    };
    double deepest = 1;
    size_t first = n, last = 0;
    for (size_t i = 0; i < n; ++i) {
        if (std::fabs(signal[i]) > ceiling) {
            deepest = std::min(deepest, need(i));
            first = std::min(first, i);
            last = i;
        }
    }
    if (first == n)
        return 1;
    // ... held over a window either side of it, let back up slowly after a
    // peak (a gain that moves within a period would distort the tone) ...
    // Only the stretch from the first peak's window to where the gain is
    // back is worked on and held in memory, the window's minimum taken from
    // a queue of the samples that could still be one, in rising order: a
    // note is limited several times over while its level is found, and
    // touching a whole long note's worth of fresh memory each time cost
    // more than the limiting.
    const size_t half = static_cast<size_t>(0.0015 * kSampleRate);
    const double recover = 1 - std::exp(-1.0 / (releaseSeconds * kSampleRate));
    const size_t from = first > half ? first - half : 0;
    std::vector<double> held;
    std::deque<size_t> lowest;
    size_t to = from;
    for (size_t next = from; to < n; ++to) {
        double gain = 1;
        if (to <= last + half) {
            for (; next < n && next <= to + half; ++next) {
                while (!lowest.empty() && need(lowest.back()) >= need(next))
                    lowest.pop_back();
                lowest.push_back(next);
            }
            while (lowest.front() + half < to)
                lowest.pop_front();
            gain = need(lowest.front());
        }
        if (to > from)
            gain = std::min(gain, held.back() + (1 - held.back()) * recover);
        held.push_back(gain);
        if (to > last + half && 1 - gain < 1e-12)
            break;
    }
    auto heldAt = [&](size_t i) { return i >= from && i - from < held.size() ? held[i - from] : 1.0; };
    // ... and smoothed by the mean over the same window. Every value that
    // mean takes for a sample comes from a window that holds the sample
    // itself, so no sample ends above the ceiling.
    const size_t end = std::min(n, to + 1);
    double sum = 0;
    size_t count = 0;
    const size_t start = from > half ? from - half : 0;
    size_t a = start > half ? start - half : 0, b = a;
    for (size_t i = start; i < std::min(n, end + half); ++i) {
        const size_t want = std::min(n - 1, i + half);
        while (b <= want) {
            sum += heldAt(b++);
            ++count;
        }
        while (a + half < i) {
            sum -= heldAt(a++);
            --count;
        }
        signal[i] *= std::min(1.0, sum / static_cast<double>(count));
    }
    return deepest;
}

double allpassDelay(double c, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> h = (c + z1) / (1.0 + c * z1);
    double phase = std::arg(h);
    if (phase > 0)
        phase -= 2 * kPi;
    return -phase / w;
}

double allpassForDelay(double delay, double w)
{
    // Bisection: the delay falls as c grows.
    double lo = -0.5, hi = 0.6;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        if (allpassDelay(mid, w) > delay)
            lo = mid;
        else
            hi = mid;
    }
    return (lo + hi) / 2;
}

void fadeIn(std::vector<double>& signal, double seconds)
{
    const size_t n = std::min(signal.size(), static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < n; ++i)
        signal[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(n));
}

void fadeOut(std::vector<double>& signal, double seconds)
{
    const size_t n = std::min(signal.size(), static_cast<size_t>(seconds * kSampleRate));
    const size_t total = signal.size();
    for (size_t k = 0; k < n; ++k) {
        // k counts back from the last sample, which ends exactly at zero.
        signal[total - 1 - k] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(k) / static_cast<double>(n));
    }
}

} // namespace notesynth
