#include "Violin.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>

namespace notesynth {

// The bow drags the string along and lets it slip once a period: a
// sawtooth-like motion, its partials falling as 1/n, thinned where the bow
// sits. The body's resonances colour it, the bow hisses as it bites, and a
// light vibrato swings evenly about the pitch so its average stays true.
std::vector<double> renderViolin(const Note& note)
{
    const double seconds = 2.2;
    const double releaseAt = 1.8;
    const size_t length = static_cast<size_t>(std::lround(seconds * kSampleRate));

    // Vibrato: 5.5 Hz, eased in after the attack to at most 6 cents.
    const double vibratoRate = 5.5;
    const double vibratoCents = 6;
    std::vector<double> phase(length);
    double accumulated = 0;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double depth = vibratoCents * std::clamp((t - 0.3) / 0.4, 0.0, 1.0);
        const double f = note.frequency * std::pow(2.0, depth * std::sin(2 * kPi * vibratoRate * t) / 1200);
        phase[i] = accumulated;
        accumulated += 2 * kPi * f / kSampleRate;
    }

    const double bowPosition = 1 / 9.3;
    std::vector<double> out(length, 0.0);
    const int partials = std::max(1, static_cast<int>(12000 / note.frequency));
    for (size_t i = 0; i < length; ++i) {
        const std::complex<double> step = std::polar(1.0, phase[i]);
        std::complex<double> z = step;
        double sum = 0;
        for (int n = 1; n <= partials; ++n) {
            sum += z.imag() * std::fabs(std::sin(kPi * n * bowPosition)) / n;
            z *= step;
        }
        out[i] = sum;
    }

    // Bow hiss: strongest while the bow bites, a trace while it draws.
    Noise noise(static_cast<uint32_t>(note.midi));
    std::vector<double> hiss(length);
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        hiss[i] = noise.next() * (0.06 * std::exp(-t / 0.08) + 0.008);
    }
    applyFilters(hiss, {Biquad::highPass(1500, 0.7), Biquad::peaking(4000, 1.0, 4.0)});

    // The bow catches the string at once, and the tone swells to its full
    // level over the first 80 ms; at the end the bow lifts and the string
    // and body ring out.
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double level = 0.45 + 0.55 * (1 - std::exp(-t / 0.03));
        if (t > releaseAt)
            level *= std::exp(-(t - releaseAt) / 0.09);
        out[i] = out[i] * level + hiss[i] * (t > releaseAt ? std::exp(-(t - releaseAt) / 0.03) : 1.0);
    }

    // The body: the air resonance near 280 Hz, the main wood modes near 450
    // and 550 Hz, the bridge's bright hill near 3 kHz and its fall above.
    applyFilters(out, {Biquad::highPass(170, 0.7), Biquad::peaking(280, 6.0, 7.0), Biquad::peaking(460, 4.0, 5.0),
                       Biquad::peaking(550, 4.0, 4.0), Biquad::peaking(1400, 1.5, -4.0),
                       Biquad::peaking(2900, 1.2, 7.0), Biquad::highShelf(5500, -12.0)});
    fadeIn(out, 0.001);
    fadeOut(out, 0.3);
    return out;
}

} // namespace notesynth
