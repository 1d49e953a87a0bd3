// Synthesises the metronome's sounds into the given folder:
//   tick.wav  a short wooden click
//   bell.wav  a bright bell for the first beat of a bar
// Both begin at their first frame, because a beat's time is the file's start.
// The tick is about as loud as a typical note sample, as the ear sums a short
// sound (weighted over 400 ms): the note samples play at the loudness of
// ordinary desktop sound, and a click that short reaches it only with a body
// that rings for some tens of milliseconds and a strike held down to its
// peak of -3 dBFS. The bell is an accent a little louder than the tick; at
// the tick's peak its long ring would be far louder than any note. A tick
// into a ringing bell stays clear of clipping.
//
//   metronomesounds <folder>

#include "Dsp.h"
#include "SignalMeasures.h"
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace notesynth;

namespace {

constexpr double kPeakDb = -3.0;
constexpr double kStrikeDb = 6.0;  // how far the strike is held down to the peak
constexpr double kAccentDb = 3.0;  // the bell above the tick
constexpr double kFadeInSeconds = 0.0005;

struct Partial
{
    double freq;
    double amplitude;
    double decaySeconds; // time constant of the exponential decay
};

std::vector<double> partials(const std::vector<Partial>& list, double seconds)
{
    const int n = int(std::lround(seconds * kSampleRate));
    std::vector<double> out(size_t(n), 0.0);
    for (const Partial& p : list) {
        const double w = 2 * kPi * p.freq / kSampleRate;
        const double k = std::exp(-1.0 / (p.decaySeconds * kSampleRate));
        double env = p.amplitude;
        for (int i = 0; i < n; ++i) {
            out[size_t(i)] += env * std::sin(w * i);
            env *= k;
        }
    }
    return out;
}

// A short rise (a sharp edge would be a click of its own), a raised-cosine
// fall to exact silence over the last tailSeconds, and the peak at peakDb.
void shape(std::vector<double>& s, double tailSeconds, double peakDb)
{
    const int rise = int(kFadeInSeconds * kSampleRate);
    for (int i = 0; i < rise && i < int(s.size()); ++i)
        s[size_t(i)] *= double(i + 1) / (rise + 1);
    const int tail = std::min(int(s.size()), int(tailSeconds * kSampleRate));
    for (int i = 0; i < tail; ++i) {
        const double x = double(i + 1) / tail; // 1/tail .. 1
        s[s.size() - size_t(tail) + size_t(i)] *= 0.5 * (1 + std::cos(kPi * x));
    }
    s.back() = 0;
    double peak = 0;
    for (double v : s)
        peak = std::max(peak, std::fabs(v));
    if (peak > 0) {
        const double gain = std::pow(10.0, peakDb / 20) / peak;
        for (double& v : s)
            v *= gain;
    }
}

std::vector<double> tick()
{
    // A hard wood block: a few inharmonic body modes that die within tens
    // of milliseconds, over a burst of band-limited noise for the strike.
    std::vector<double> s = partials({{1850, 1.0, 0.0225},
                                      {2960, 0.55, 0.015},
                                      {4400, 0.3, 0.01},
                                      {930, 0.35, 0.03}},
                                     0.095);
    Noise noise(7);
    Biquad band = Biquad::bandPass(3000, 1.2);
    const double k = std::exp(-1.0 / (0.002 * kSampleRate));
    double env = 0.8;
    for (double& v : s) {
        v += env * band.process(noise.next());
        env *= k;
    }
    // The strike's first milliseconds stand far above the ring; held down
    // to the peak, they leave the click its edge and the ring its level.
    shape(s, 0.03, kPeakDb + kStrikeDb);
    limitPeaks(s, std::pow(10.0, kPeakDb / 20), 0.003);
    return s;
}

std::vector<double> bell()
{
    // A small bright bell: the partials of a church bell's profile (hum,
    // prime, tierce, quint, nominal and above) on a high strike note, the
    // higher ones dying first.
    const double f = 2349; // D7
    std::vector<double> s = partials({{f * 0.5, 0.25, 0.30},
                                      {f * 1.0, 1.00, 0.22},
                                      {f * 1.2, 0.45, 0.16},
                                      {f * 1.5, 0.30, 0.12},
                                      {f * 2.0, 0.60, 0.10},
                                      {f * 2.5, 0.25, 0.07},
                                      {f * 3.0, 0.18, 0.05},
                                      {f * 4.2, 0.10, 0.03}},
                                     0.9);
    shape(s, 0.25, kPeakDb);
    return s;
}

// The loudness of the loudest 400 ms, as the ear sums a short sound: a
// click shorter than that counts with its silence after it. The tests hold
// the accent to the same meter.
double heard(const std::vector<double>& s)
{
    return sound::momentaryLoudnessOf(s.data(), s.size(), kSampleRate);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: metronomesounds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<double> click = tick();
    std::vector<double> accent = bell();
    const double gain = heard(click) / heard(accent) * std::pow(10.0, kAccentDb / 20);
    for (double& v : accent)
        v *= gain;
    if (!writeWav(folder + "/tick.wav", click) || !writeWav(folder + "/bell.wav", accent)) {
        std::fprintf(stderr, "metronomesounds: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
