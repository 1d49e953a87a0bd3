#include "Plucked.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace notesynth {

namespace {

// An extended Karplus-Strong waveguide: a delay line closed by a
// linear-phase loss filter and a first-order allpass that tunes the loop to
// the exact period, excited by a pluck shape with a little pick noise.
struct StringModel
{
    double t60;          // decay time of the fundamental, in seconds
    double loss;         // high-frequency loss per period, 0 to 0.25
    double pickPosition; // fraction of the string from the bridge
    double pickNoise;    // share of noise in the excitation
    bool bridgeForce;    // the slope of the wave (bright) rather than its
                         // displacement (round)
};

std::vector<double> pluckString(const StringModel& m, double frequency, int length, uint32_t seed)
{
    const double period = kSampleRate / frequency;
    const double w0 = 2 * kPi * frequency / kSampleRate;

    // Loop: delay line of n samples, loss filter of exactly one sample, and
    // the allpass for the rest, so the loop's phase delay at the fundamental
    // is the period.
    const int n = static_cast<int>(std::floor(period - 1.5));
    const double allpass = allpassForDelay(period - 1.0 - n, w0);
    const double loss = m.loss;
    const double gain = std::pow(0.001, 1.0 / (frequency * m.t60));

    // Excitation: the string pulled aside at the pick point and let go, plus
    // a little band-limited noise from the pick sliding off.
    Noise noise(seed);
    std::vector<double> line(static_cast<size_t>(n));
    const double apex = std::max(1.0, m.pickPosition * n);
    double smooth = 0;
    for (int i = 0; i < n; ++i) {
        const double shape = i < apex ? i / apex : (n - i) / (n - apex);
        smooth = 0.6 * smooth + 0.4 * noise.next();
        line[static_cast<size_t>(i)] = (1 - m.pickNoise) * shape + m.pickNoise * smooth;
    }
    double mean = 0;
    for (double v : line)
        mean += v;
    mean /= n;
    for (double& v : line)
        v -= mean;

    std::vector<double> out(static_cast<size_t>(length));
    // The filters start as if the wave had already been going round, so the
    // first pass through the loop leaves no step at the period's seam.
    const size_t last = static_cast<size_t>(n - 1);
    double x1 = line[last], x2 = line[last - 1];
    double apIn = loss * line[last - 2] + (1 - 2 * loss) * line[last - 1] + loss * line[last];
    double apOut = line[last - 1];
    double previous = 0;
    size_t index = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double x = line[index];
        out[i] = m.bridgeForce ? x - previous : x;
        previous = x;
        const double filtered = loss * x + (1 - 2 * loss) * x1 + loss * x2;
        x2 = x1;
        x1 = x;
        const double tuned = allpass * filtered + apIn - allpass * apOut;
        apIn = filtered;
        apOut = tuned;
        line[index] = gain * tuned;
        if (++index == line.size())
            index = 0;
    }
    return out;
}

} // namespace

std::vector<double> renderPlucked(const PluckedVoice& voice, const Note& note)
{
    const double ratio = voice.referenceFrequency / note.frequency;
    StringModel string;
    string.t60 = voice.t60 * std::pow(ratio, voice.t60Slope);
    string.loss = std::min(0.25, voice.loss * std::pow(ratio, voice.lossSlope));
    string.pickPosition = voice.pickPosition;
    string.pickNoise = voice.pickNoise;
    string.bridgeForce = voice.bridgeForce;
    const int length = static_cast<int>(std::lround(voice.seconds * kSampleRate));
    const uint32_t seed = static_cast<uint32_t>(note.midi);

    std::vector<double> out;
    if (voice.courseCents == 0) {
        out = pluckString(string, note.frequency, length, seed);
    } else {
        // A course: two strings plucked together, one sharp and one flat by
        // the same amount, so they beat while their average stays in tune.
        const double spread = std::pow(2.0, voice.courseCents / 1200);
        out = pluckString(string, note.frequency * spread, length, seed);
        const std::vector<double> other = pluckString(string, note.frequency / spread, length, seed);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = 0.5 * (out[i] + other[i]);
    }

    std::vector<Biquad> filters = voice.body;
    if (voice.highPassBelowNote > 0)
        filters.push_back(Biquad::highPass(voice.highPassBelowNote * note.frequency, 0.7));
    applyFilters(out, filters);

    if (voice.plunkShare > 0) {
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            out[i] *= 1 - voice.plunkShare + voice.plunkShare * std::exp(-t / voice.plunkSeconds);
        }
    }
    // Two milliseconds: a faster rise leaves the MP3 encoder's noise
    // around the attack audible at the very first sample.
    fadeIn(out, 0.002);
    fadeOut(out, voice.fadeOutSeconds);
    return out;
}

} // namespace notesynth
