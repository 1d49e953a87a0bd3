#include "Bowed.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>

namespace notesynth {

// The bow drags the string along and lets it slip once a period: a
// sawtooth-like motion, its partials falling as 1/n, thinned where the bow
// sits. The body's resonances colour it, the bow hisses as it bites, and a
// vibrato, where the voice has one, swings evenly about the pitch so its
// average stays true.
std::vector<double> renderBowed(const BowedVoice& voice, const Note& note)
{
    const size_t length = static_cast<size_t>(std::lround(voice.seconds * kSampleRate));

    // Vibrato: 5.5 Hz, eased in after the attack.
    const double vibratoRate = 5.5;
    std::vector<double> phase(length);
    double accumulated = 0;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double depth = voice.vibratoCents * std::clamp((t - 0.3) / 0.4, 0.0, 1.0);
        const double f = note.frequency * std::pow(2.0, depth * std::sin(2 * kPi * vibratoRate * t) / 1200);
        phase[i] = accumulated;
        accumulated += 2 * kPi * f / kSampleRate;
    }

    // One period of the wave, summed once into a fine table and read at the
    // running phase: the partials are fixed, only the phase moves. At this
    // table size linear reading stays some 80 dB below the tone.
    const int partials = std::max(1, static_cast<int>(voice.highestPartial / note.frequency));
    constexpr size_t kTable = 1 << 14;
    std::vector<double> wave(kTable + 1, 0.0);
    for (int n = 1; n <= partials; ++n) {
        const double weight = std::fabs(std::sin(kPi * n * voice.bowPosition)) / n;
        const std::complex<double> step = std::polar(1.0, 2 * kPi * n / kTable);
        std::complex<double> z = 1;
        for (size_t k = 0; k < kTable; ++k) {
            wave[k] += z.imag() * weight;
            z *= step;
            if ((k & 1023) == 1023) // keep the rotation exact
                z = std::polar(1.0, 2 * kPi * n * static_cast<double>(k + 1) / kTable);
        }
    }
    wave[kTable] = wave[0];
    std::vector<double> out(length, 0.0);
    for (size_t i = 0; i < length; ++i) {
        const double turns = phase[i] / (2 * kPi);
        const double position = (turns - std::floor(turns)) * kTable;
        const size_t k = std::min(kTable - 1, static_cast<size_t>(position));
        const double frac = position - static_cast<double>(k);
        out[i] = wave[k] + (wave[k + 1] - wave[k]) * frac;
    }

    // Bow hiss: strongest while the bow bites, a trace while it draws.
    Noise noise(static_cast<uint32_t>(note.midi));
    std::vector<double> hiss(length);
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        hiss[i] = noise.next() * (voice.hissBite * std::exp(-t / 0.08) + voice.hissDraw);
    }
    applyFilters(hiss, voice.hissFilters);

    // The bow catches the string at once, and the tone swells to its full
    // level; at the end the bow lifts and the string and body ring out.
    const double releaseAt = voice.releaseAt;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double level = voice.attackFloor + (1 - voice.attackFloor) * (1 - std::exp(-t / voice.attackSeconds));
        if (t > releaseAt)
            level *= std::exp(-(t - releaseAt) / voice.releaseSeconds);
        out[i] = out[i] * level + hiss[i] * (t > releaseAt ? std::exp(-(t - releaseAt) / 0.03) : 1.0);
    }

    applyFilters(out, voice.body);
    fadeIn(out, 0.001);
    fadeOut(out, voice.fadeOutSeconds);
    return out;
}

} // namespace notesynth
