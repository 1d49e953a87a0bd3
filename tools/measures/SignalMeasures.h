// Measures of a sound's samples, one definition for the generators that
// level the program's sounds, the tests that check them and the benchmark
// that reports them: level, loudness as broadcast meters weigh it, onset,
// pitch, spectrum and decay. Plain C++, so that a generator needs no Qt.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace sound {

constexpr double kPi = 3.14159265358979323846;

// A sound's first channel, -1 to 1 (a decoder may overshoot), at its rate.
struct Samples
{
    std::vector<double> samples;
    int rate = 0;

    double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0; }
    // The index of time t, held within the samples.
    int at(double t) const { return int(std::clamp(std::round(t * rate), 0.0, double(samples.size()))); }
};

// The highest magnitude among n samples.
inline double peakOf(const double* v, size_t n)
{
    double p = 0;
    for (size_t i = 0; i < n; ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

// The plain RMS of n samples, as a level meter reads it.
inline double rmsOf(const double* v, size_t n)
{
    double e = 0;
    for (size_t i = 0; i < n; ++i)
        e += v[i] * v[i];
    return n > 0 ? std::sqrt(e / double(n)) : 0;
}

inline double peak(const Samples& s, double t0 = 0, double t1 = 1e9)
{
    const int a = s.at(t0), b = s.at(t1);
    return b > a ? peakOf(s.samples.data() + a, size_t(b - a)) : 0;
}

inline double rms(const Samples& s, double t0, double t1)
{
    const int a = s.at(t0), b = s.at(t1);
    return b > a ? rmsOf(s.samples.data() + a, size_t(b - a)) : 0;
}

// The middle value (of an even count, the upper of the two middle ones),
// as the loudness table and its benchmark give an instrument's typical note.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double decibels(double ratio)
{
    return 20 * std::log10(std::max(ratio, 1e-12));
}

// Milliseconds from the start to the first sample at a tenth of the peak:
// where a listener hears the note begin.
inline double onsetMs(const Samples& s)
{
    const double threshold = 0.1 * peak(s);
    for (size_t i = 0; i < s.samples.size(); ++i)
        if (std::fabs(s.samples[i]) >= threshold)
            return 1000.0 * double(i) / s.rate;
    return 1e9;
}

// A direct-form biquad; the coefficients left at their defaults pass the
// signal through.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The filter broadcast loudness meters weigh samples with: a lift above
// 1.5 kHz and a cut below 40 Hz.
struct Weighting
{
    Biquad shelf, highPass;

    explicit Weighting(double rate)
        : shelf(highShelf(rate)), highPass(cutBelow(rate))
    {
    }
    double operator()(double v) { return highPass(shelf(v)); }

private:
    // High shelf, +4 dB from about 1.5 kHz.
    static Biquad highShelf(double rate)
    {
        const double a = std::pow(10.0, 4.0 / 40), w = 2 * kPi * 1500 / rate;
        const double alpha = std::sin(w) / 2 * std::sqrt(2.0), cw = std::cos(w), sa = 2 * std::sqrt(a) * alpha;
        const double n0 = (a + 1) - (a - 1) * cw + sa;
        return {a * ((a + 1) + (a - 1) * cw + sa) / n0, -2 * a * ((a - 1) + (a + 1) * cw) / n0,
                a * ((a + 1) + (a - 1) * cw - sa) / n0, 2 * ((a - 1) - (a + 1) * cw) / n0,
                ((a + 1) - (a - 1) * cw - sa) / n0};
    }
    // High-pass at 38 Hz.
    static Biquad cutBelow(double rate)
    {
        const double wh = 2 * kPi * 38 / rate, ah = std::sin(wh) / (2 * 0.5), h0 = 1 + ah;
        return {(1 + std::cos(wh)) / 2 / h0, -(1 + std::cos(wh)) / h0, (1 + std::cos(wh)) / 2 / h0,
                -2 * std::cos(wh) / h0, (1 - ah) / h0};
    }
};

// The samples as broadcast loudness meters weigh them.
inline std::vector<double> weighted(const Samples& s)
{
    Weighting weigh(s.rate);
    std::vector<double> out;
    out.reserve(s.samples.size());
    for (double v : s.samples)
        out.push_back(weigh(v));
    return out;
}

// Loudness as those meters read it (in loudness units, up to a constant):
// the weighted RMS of the first n samples.
inline double weightedRmsOf(const double* v, size_t n, double rate)
{
    Weighting weigh(rate);
    double e = 0;
    for (size_t i = 0; i < n; ++i) {
        const double w = weigh(v[i]);
        e += w * w;
    }
    return n > 0 ? std::sqrt(e / double(n)) : 0;
}

// ... over the first `seconds`, where a note is heard.
inline double weightedLoudness(const Samples& s, double seconds = 0.5)
{
    return weightedRmsOf(s.samples.data(), size_t(s.at(seconds)), s.rate);
}

// The weighted loudness of the loudest 400 ms, in steps of 10 ms, as the
// ear sums a short sound: a click shorter than that counts with the silence
// after it. Fed a sample at a time, so that a file need not be held whole.
class MomentaryMeter
{
public:
    // A rate below 100 Hz is no sound; its step is held at one sample so
    // that a broken file's header cannot make the meter divide by zero.
    explicit MomentaryMeter(int rate) : m_weigh(rate), m_step(size_t(std::max(1, rate / 100))) {}

    void add(double sample) { addWeighted(m_weigh(sample)); }

    // A sample already weighted, for a caller that weighs once for several
    // readings.
    void addWeighted(double v)
    {
        m_sum += v * v;
        if (++m_count % m_step == 0)
            m_energy.push_back(m_sum); // the energy before each step
    }

    double loudness() const
    {
        const size_t steps = 40, full = m_energy.size() - 1; // steps that end within the sound
        double best = full < steps ? m_sum : 0;
        for (size_t a = 0; a + steps <= full; ++a)
            best = std::max(best, m_energy[a + steps] - m_energy[a]);
        return std::sqrt(best / double(steps * m_step));
    }

private:
    Weighting m_weigh;
    size_t m_step;
    size_t m_count = 0;
    double m_sum = 0;
    std::vector<double> m_energy{0.0};
};

inline double momentaryLoudnessOf(const double* v, size_t n, int rate)
{
    MomentaryMeter meter(rate);
    for (size_t i = 0; i < n; ++i)
        meter.add(v[i]);
    return meter.loudness();
}

inline double momentaryLoudness(const Samples& s)
{
    return momentaryLoudnessOf(s.samples.data(), s.samples.size(), s.rate);
}

// The readings of a table of sounds' loudness, fed a sample at a time so
// that a file need not be held whole: the plain and the weighted RMS over
// the first second (over the whole of a shorter sound), the highest sample,
// and, where asked for, the weighted loudness of the loudest 400 ms.
class LevelMeter
{
public:
    explicit LevelMeter(int rate, bool momentary = true)
        : m_weigh(rate), m_firstSecond(size_t(std::max(0, rate))), m_momentary(rate), m_withMomentary(momentary)
    {
    }

    void add(double sample)
    {
        m_peak = std::max(m_peak, std::fabs(sample));
        if (m_count < m_firstSecond || m_withMomentary) {
            const double w = m_weigh(sample);
            if (m_count < m_firstSecond) {
                m_plain += sample * sample;
                m_weighted += w * w;
            }
            if (m_withMomentary)
                m_momentary.addWeighted(w);
        }
        ++m_count;
    }

    size_t count() const { return m_count; }
    double firstSecondRms() const { return std::sqrt(m_plain / heard()); }
    double weightedFirstSecond() const { return std::sqrt(m_weighted / heard()); }
    double peak() const { return m_peak; }
    double momentary() const { return m_withMomentary ? m_momentary.loudness() : 0; }

private:
    double heard() const { return double(std::max<size_t>(1, std::min(m_count, m_firstSecond))); }

    Weighting m_weigh;
    size_t m_firstSecond;
    MomentaryMeter m_momentary;
    bool m_withMomentary;
    size_t m_count = 0;
    double m_plain = 0, m_weighted = 0, m_peak = 0;
};

// The Hann-windowed spectrum of a stretch at any frequencies, for
// measurements finer than an FFT's bins.
inline std::vector<double> powerAt(const Samples& s, double t0, double t1, const std::vector<double>& freqs)
{
    const int a = s.at(t0), b = s.at(t1), n = b - a;
    std::vector<double> windowed(size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        windowed[size_t(i)] = s.samples[size_t(a + i)] * (0.5 - 0.5 * std::cos(2 * kPi * (i + 0.5) / n));
    std::vector<double> power;
    for (double f : freqs) {
        const double w = 2 * kPi * f / s.rate;
        std::complex<double> sum = 0, rot = std::polar(1.0, -w), phasor = 1;
        for (int i = 0; i < n; ++i) {
            sum += windowed[size_t(i)] * phasor;
            phasor *= rot;
            if ((i & 1023) == 1023) // keep the rotation exact over long stretches
                phasor = std::polar(1.0, -w * (i + 1));
        }
        power.push_back(std::norm(sum));
    }
    return power;
}

// The frequency of the partial near `guess`, as the power-weighted mean over
// its spectral peak: a single string gives its frequency to a small part of
// a cent, and a pair of detuned strings or a centred vibrato gives the
// average pitch a listener hears. The band is wide enough for the window's
// main lobe and a vibrato's side bands, and re-centred until it settles.
inline double partialFrequency(const Samples& s, double guess, double t0, double t1)
{
    double centre = guess;
    const double halfWidth = std::max(4.0, 0.04 * guess);
    for (int round = 0; round < 3; ++round) {
        std::vector<double> freqs;
        for (int k = -50; k <= 50; ++k)
            freqs.push_back(centre + halfWidth * k / 50.0);
        const std::vector<double> power = powerAt(s, t0, t1, freqs);
        double weighted = 0, total = 0;
        for (size_t k = 0; k < freqs.size(); ++k) {
            weighted += freqs[k] * power[k];
            total += power[k];
        }
        if (total <= 0)
            return 0;
        centre = weighted / total;
    }
    return centre;
}

// The period by the YIN method (cumulative mean normalised difference) over
// 0.2 s from t: a coarse pitch that is never an octave off, to make sure the
// fine measure looks at the right partial.
inline double coarsePitch(const Samples& s, double t)
{
    const int rate = s.rate;
    const int minLag = rate / 5000, maxLag = rate / 25;
    const int start = s.at(t), length = rate / 5;
    if (start + length + maxLag + 1 > int(s.samples.size()))
        return 0;
    std::vector<double> d(size_t(maxLag + 2), 0.0);
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (int i = start; i < start + length; ++i) {
            const double diff = s.samples[size_t(i)] - s.samples[size_t(i + lag)];
            sum += diff * diff;
        }
        d[size_t(lag)] = sum;
    }
    std::vector<double> cmnd(size_t(maxLag + 2), 1.0);
    double running = 0;
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        running += d[size_t(lag)];
        cmnd[size_t(lag)] = running > 0 ? d[size_t(lag)] * lag / running : 1.0;
    }
    // The first dip below the threshold; failing that (stretched partials
    // never quite repeat), the deepest dip.
    int best = -1;
    for (int lag = std::max(minLag, 2); lag <= maxLag; ++lag) {
        if (cmnd[size_t(lag)] < 0.2) {
            while (lag + 1 <= maxLag && cmnd[size_t(lag + 1)] < cmnd[size_t(lag)])
                ++lag;
            best = lag;
            break;
        }
        if (best < 0 || cmnd[size_t(lag)] < cmnd[size_t(best)])
            best = lag;
    }
    const double a = cmnd[size_t(best - 1)], b = cmnd[size_t(best)], c = cmnd[size_t(best + 1)];
    const double denom = a - 2 * b + c;
    return rate / (best + (denom != 0 ? 0.5 * (a - c) / denom : 0));
}

inline double cents(double f, double reference)
{
    return 1200 * std::log2(f / reference);
}

// In-place radix-2 FFT; the size is a power of two.
inline void fft(std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * kPi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Share of a stretch's energy that lies above `cutoff` Hz (or below it, for
// `below`), over the plain stretch as a spectrum analyser shows it.
inline double energyShare(const Samples& s, double t0, double t1, double cutoff, bool below = false)
{
    const int a = s.at(t0), b = s.at(t1);
    size_t n = 1;
    while (n < size_t(b - a))
        n <<= 1;
    std::vector<std::complex<double>> x(n);
    for (int i = a; i < b; ++i)
        x[size_t(i - a)] = s.samples[size_t(i)];
    fft(x);
    double part = 0, total = 0;
    for (size_t k = 1; k <= n / 2; ++k) {
        const double e = std::norm(x[k]);
        const double f = double(k) * s.rate / double(n);
        total += e;
        if (below ? f < cutoff : f > cutoff)
            part += e;
    }
    return total > 0 ? part / total : 0;
}

struct Line
{
    double slope = 0, offset = 0;
};

// The least-squares line through the points.
inline Line fitLine(const std::vector<double>& x, const std::vector<double>& y)
{
    const double n = double(x.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    Line line;
    const double denom = n * sxx - sx * sx;
    if (denom != 0) {
        line.slope = (n * sxy - sx * sy) / denom;
        line.offset = (sy - line.slope * sx) / n;
    }
    return line;
}

// Decay time to -60 dB, from a straight line through the level in 50 ms
// frames between t0 and t1.
inline double decaySeconds(const Samples& s, double t0, double t1)
{
    std::vector<double> ts, levels;
    for (double t = t0; t + 0.05 <= t1; t += 0.05) {
        ts.push_back(t + 0.025);
        levels.push_back(decibels(rms(s, t, t + 0.05)));
    }
    const Line line = fitLine(ts, levels); // dB per second
    return line.slope < 0 ? -60 / line.slope : 1e9;
}

// How far the level of one partial swings around a steady decay, in dB: near
// zero for a single string, large where two strings beat against each other.
inline double beatDepth(const Samples& s, double frequency, double t0, double t1)
{
    std::vector<double> ts, levels;
    const double frame = std::max(0.04, 8 / frequency);
    for (double t = t0; t + frame <= t1; t += 0.01) {
        ts.push_back(t);
        levels.push_back(10 * std::log10(std::max(powerAt(s, t, t + frame, {frequency})[0], 1e-20)));
    }
    const Line line = fitLine(ts, levels);
    double low = 0, high = 0;
    for (size_t i = 0; i < ts.size(); ++i) {
        const double residual = levels[i] - (line.offset + line.slope * ts[i]);
        low = std::min(low, residual);
        high = std::max(high, residual);
    }
    return high - low;
}

} // namespace sound
