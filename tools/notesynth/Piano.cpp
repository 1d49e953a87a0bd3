#include "Piano.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>

namespace notesynth {

namespace {

// Semitones above A0, the lowest key.
double keyOf(const Note& note)
{
    return note.midi - 21;
}

} // namespace

// Each string is a sum of partials, since stiffness moves them off the
// harmonic series: partial n sounds at n f1 sqrt((1 + B n^2) / (1 + B)), so
// the first partial is the note's pitch and the others are stretched. The
// long bass strings are the ones whose stretch the ear notices most.
std::vector<double> renderPiano(const Note& note)
{
    const double key = keyOf(note);
    const double f1 = note.frequency;
    const double seconds = std::clamp(2.9 - 0.02 * (key - 20), 1.6, 2.9);
    const size_t length = static_cast<size_t>(std::lround(seconds * kSampleRate));
    const double inharmonicity = 0.0005 * std::pow(2.0, -key / 40);

    // One string in the lowest bass, two in the rest of the bass, three
    // above; a unison is never quite pure, which gives the tone its life.
    // The strings lie symmetrically about the pitch.
    std::vector<double> detunes;
    if (key < 11)
        detunes = {0};
    else if (key < 23)
        detunes = {-0.2, 0.2};
    else
        detunes = {-0.3, 0, 0.3};

    // Two-stage decay: the prompt sound while the strings swing with the
    // hammer's stroke, then the long aftersound; both shorter up the
    // keyboard, so the top octave dies away quickly.
    const double aftersound = 6.0 * std::pow(2.0, -key / 30);
    const double prompt = aftersound / 10;
    const double promptShare = 0.8;

    // The hammer strikes an eighth of the way along the string, which
    // weakens every eighth partial, and its felt softens the upper ones,
    // more so in the bass.
    const double strikePoint = 1 / 8.3;
    const double felt = 1100 * std::sqrt(f1 / 27.5);

    std::vector<double> out(length, 0.0);
    for (double cents : detunes) {
        const double f = f1 * std::pow(2.0, cents / 1200);
        for (int n = 1;; ++n) {
            const double fn = n * f * std::sqrt((1 + inharmonicity * n * n) / (1 + inharmonicity));
            if (fn > 15000 || n > 120)
                break;
            const double amplitude = std::fabs(std::sin(kPi * n * strikePoint)) / std::pow(n, 0.6)
                                     / (1 + (fn / felt) * (fn / felt));
            if (amplitude < 1e-4)
                continue;
            // Upper partials give their energy to the soundboard sooner.
            const double damping = 1 + fn / 3000;
            const double fast = std::exp(-1.0 / (prompt / damping * kSampleRate));
            const double slow = std::exp(-1.0 / (aftersound / damping * kSampleRate));
            // Phases spread as the soundboard spreads them (in a quadratic
            // sweep, which keeps the sum's peak low), so the partials do not
            // pile up into one spike at the start.
            const std::complex<double> rotation = std::polar(1.0, 2 * kPi * fn / kSampleRate);
            std::complex<double> phasor = std::polar(1.0, kPi * n * (n - 1) / 40.0);
            double a = amplitude * promptShare, b = amplitude * (1 - promptShare);
            for (size_t i = 0; i < length; ++i) {
                out[i] += (a + b) * phasor.imag();
                phasor *= rotation;
                a *= fast;
                b *= slow;
            }
        }
    }

    // The hammer's knock on the string and the key's thump, over within a
    // few tens of milliseconds.
    Noise knockNoise(static_cast<uint32_t>(note.midi));
    std::vector<double> knock(static_cast<size_t>(0.08 * kSampleRate));
    for (size_t i = 0; i < knock.size(); ++i)
        knock[i] = knockNoise.next() * std::exp(-static_cast<double>(i) / (0.012 * kSampleRate));
    applyFilters(knock, {Biquad::bandPass(180, 1.2), Biquad::peaking(1200, 1.0, 6.0)});
    double toneLevel = 0;
    for (size_t i = 0; i < std::min(length, knock.size()); ++i)
        toneLevel = std::max(toneLevel, std::fabs(out[i]));
    double knockLevel = 0;
    for (double v : knock)
        knockLevel = std::max(knockLevel, std::fabs(v));
    for (size_t i = 0; i < knock.size() && i < length; ++i)
        out[i] += 0.25 * toneLevel / knockLevel * knock[i];

    // The soundboard and the room: a little warmth, no rumble.
    applyFilters(out, {Biquad::highPass(24, 0.7), Biquad::peaking(250, 1.0, 2.0), Biquad::highShelf(6000, -4.0)});
    fadeIn(out, 0.001);
    fadeOut(out, 0.4);
    return out;
}

} // namespace notesynth
