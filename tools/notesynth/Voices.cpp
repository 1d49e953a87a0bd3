#include "Voices.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace notesynth {

namespace {

int samplesFor(double seconds)
{
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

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

// Steel strings over a drum head: bright, picked close to the bridge, a
// quick "plunk" from the head and then a twangy ring that keeps its edge.
std::vector<double> banjo(const Note& note)
{
    const double pitchRatio = 147.0 / note.frequency;
    StringModel string;
    string.t60 = 2.6 * std::pow(pitchRatio, 0.3);
    // Higher strings lose their upper partials sooner in a real instrument;
    // the per-period loss is eased with pitch so they do not die at once.
    string.loss = 0.07 * std::sqrt(pitchRatio);
    string.pickPosition = 0.16;
    string.pickNoise = 0.12;
    string.bridgeForce = true;
    std::vector<double> out = pluckString(string, note.frequency, samplesFor(1.8),
                                          static_cast<uint32_t>(note.midi));

    // The head: a low thump, the nasal mid-range and the bright ring of the
    // skin between 2 and 5 kHz; no rumble below the lowest string.
    applyFilters(out, {Biquad::highPass(90, 0.7), Biquad::peaking(380, 1.4, 4.0),
                       Biquad::peaking(1500, 1.0, 4.0), Biquad::peaking(3200, 0.8, 6.0),
                       Biquad::highShelf(8000, -8.0)});

    // The head's quick "plunk" before the ring.
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] *= 0.55 + 0.45 * std::exp(-t / 0.15);
    }
    fadeIn(out, 0.001);
    fadeOut(out, 0.3);
    return out;
}

struct Voice
{
    const char* name;
    std::vector<double> (*render)(const Note&);
    // How far the voice's peakiest note stands above its weighted loudness:
    // a plucked string's first periods are well above the ring the ear
    // averages. Every note gets the loudness that leaves that note a full
    // chord's headroom.
    double peakToLoudness;
};

const Voice kVoices[] = {
    {"banjo", banjo, 7.8},
};

} // namespace

std::vector<double> synthesise(const std::string& voice, const Note& note, int together)
{
    for (const Voice& v : kVoices) {
        if (voice != v.name)
            continue;
        std::vector<double> sound = v.render(note);
        // Equal loudness, unless the peak would leave too little room for a
        // full chord; then the headroom wins and says so.
        const double ceiling = 0.94 / std::max(1, together);
        const double loudness = weightedLoudness(sound, 0.5);
        if (!(loudness > 1e-6) || !std::isfinite(loudness))
            return {};
        double scale = ceiling / v.peakToLoudness / loudness;
        double peak = 0;
        for (double s : sound)
            peak = std::max(peak, std::fabs(s));
        if (peak * scale > ceiling) {
            std::fprintf(stderr, "notesynth: %s %d is %.1f dB quieter to leave room for %d notes\n",
                         v.name, note.midi, 20 * std::log10(peak * scale / ceiling), together);
            scale = ceiling / peak;
        }
        for (double& s : sound)
            s *= scale;
        return sound;
    }
    return {};
}

std::vector<std::string> voiceNames()
{
    std::vector<std::string> names;
    for (const Voice& v : kVoices)
        names.emplace_back(v.name);
    return names;
}

} // namespace notesynth
