// Small signal-processing pieces the voices are built from.
#pragma once

#include "SignalMeasures.h"

#include <cstdint>
#include <vector>

namespace notesynth {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A small deterministic generator, so that every build produces the same
// files.
class Noise
{
public:
    explicit Noise(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    // Uniform in -1 to 1.
    double next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return (m_state / 4294967295.0) * 2.0 - 1.0;
    }

private:
    uint32_t m_state;
};

// The measures' biquad, with the usual audio-cookbook designs at the
// synthesiser's rate.
struct Biquad : sound::Biquad
{
    double process(double x) { return (*this)(x); }

    static Biquad peaking(double freq, double q, double gainDb);
    static Biquad highPass(double freq, double q);
    static Biquad lowPass(double freq, double q);
    static Biquad bandPass(double freq, double q); // unity gain at freq
    static Biquad highShelf(double freq, double gainDb);
    static Biquad lowShelf(double freq, double gainDb);
};

// Runs the signal through the filters in order, in place.
void applyFilters(std::vector<double>& signal, std::vector<Biquad> filters);

// The loudness a listener hears, as broadcast meters weigh it: a high-pass
// that discounts rumble and a lift above 1.5 kHz, then the RMS over the
// first `seconds`. The meter is the one the tests read the files with
// (SignalMeasures.h).
double weightedLoudness(const std::vector<double>& signal, double seconds);

// The plain RMS over the first `seconds`, as a level meter reads it.
double plainLevel(const std::vector<double>& signal, double seconds);

// Holds every sample within +-ceiling by a gain that falls smoothly before
// a peak and recovers over `releaseSeconds`, in place; the rest of the
// signal keeps its level. Returns the deepest cut, as a factor (1: none).
double limitPeaks(std::vector<double>& signal, double ceiling, double releaseSeconds);

// Phase delay, in samples, of the allpass (c + z^-1) / (1 + c z^-1) at w.
double allpassDelay(double c, double w);

// The allpass coefficient whose phase delay at w is the given delay
// (0.3 to 1.7 samples).
double allpassForDelay(double delay, double w);

// Raised-cosine ramps: from silence over the first samples, and to silence
// over the last ones, so neither end of a file clicks.
void fadeIn(std::vector<double>& signal, double seconds);
void fadeOut(std::vector<double>& signal, double seconds);

} // namespace notesynth
