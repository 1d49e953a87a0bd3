// Synthesises one plucked note as a mono 16-bit 44.1 kHz WAV file. The build
// runs it for every note sample the program plays and encodes the result to
// MP3.
//
//   notesynth <instrument> <note> <out.wav>
//
// <note> is a note file name: a letter A to G, "d" for a sharp, an octave
// digit ("A4", "Cd3"). Pitches are equal-tempered with A4 at 440 Hz.
//
// The string is an extended Karplus-Strong waveguide: a delay line closed by a
// linear-phase loss filter and a first-order allpass that tunes the loop to
// the exact period, excited by a pluck shape with a little pick noise. The
// bridge force (the slope of the wave) drives a few body resonances, and an
// envelope gives the banjo's head its quick "plunk" before the ring.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Voice
{
    double seconds;        // length of the sound after the lead-in
    double leadInMs;       // silence before the pluck, which keeps the MP3
                           // coder's smearing of the attack off the file's start
    double fadeInMs;       // raised-cosine onset, so the first sample is 0
    double fadeOutSeconds; // raised-cosine tail, so the last sample is 0
    double t60Low;         // decay time of the fundamental at 147 Hz
    double t60Slope;       // exponent of the decay's fall with pitch
    double lossLow;        // high-frequency loss per period at 147 Hz
    double pickPosition;   // fraction of the string from the bridge
    double pickNoise;      // share of noise in the excitation
    double plunkShare;     // share of the envelope that dies quickly
    double plunkSeconds;   // time constant of that quick part
};

// Steel strings over a drum head: bright, picked close to the bridge, most of
// the energy gone within the first half second.
constexpr Voice kBanjo = {1.8, 10, 1.5, 0.3, 2.6, 0.3, 0.1, 0.16, 0.12, 0.45, 0.15};

// Returns the MIDI number of a note file name, or -1.
int midiFromNoteName(const std::string& name)
{
    if (name.size() < 2 || name.size() > 3)
        return -1;
    static const char letters[] = "CDEFGAB";
    static const int classes[] = {0, 2, 4, 5, 7, 9, 11};
    const char* letter = name[0] != '\0' ? std::strchr(letters, name[0]) : nullptr;
    if (!letter)
        return -1;
    int pitchClass = classes[letter - letters];
    size_t pos = 1;
    if (name[pos] == 'd') {
        ++pitchClass;
        ++pos;
    }
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9')
        return -1;
    const int octave = name[pos] - '0';
    return 12 * (octave + 1) + pitchClass;
}

// A small deterministic generator, so that every build produces the same
// files.
class Noise
{
public:
    explicit Noise(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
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

// Phase delay, in samples, of the allpass (c + z^-1) / (1 + c z^-1) at w.
double allpassDelay(double c, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> h = (c + z1) / (1.0 + c * z1);
    double phase = std::arg(h);
    if (phase > 0)
        phase -= 2 * kPi;
    return -phase / w;
}

// The allpass coefficient whose phase delay at w is the given delay
// (0.3 to 1.7 samples), found by bisection: the delay falls as c grows.
double allpassForDelay(double delay, double w)
{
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

// Direct-form biquad.
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    static Biquad peaking(double freq, double q, double gainDb)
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

    static Biquad highPass(double freq, double q)
    {
        const double w = 2 * kPi * freq / kSampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        Biquad f;
        f.b0 = (1 + std::cos(w)) / 2 / a0;
        f.b1 = -(1 + std::cos(w)) / a0;
        f.b2 = f.b0;
        f.a1 = -2 * std::cos(w) / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }

    static Biquad highShelf(double freq, double gainDb)
    {
        const double a = std::pow(10.0, gainDb / 40);
        const double w = 2 * kPi * freq / kSampleRate;
        const double alpha = std::sin(w) / 2 * std::sqrt(2.0);
        const double cw = std::cos(w);
        const double sa = 2 * std::sqrt(a) * alpha;
        const double a0 = (a + 1) - (a - 1) * cw + sa;
        Biquad f;
        f.b0 = a * ((a + 1) + (a - 1) * cw + sa) / a0;
        f.b1 = -2 * a * ((a - 1) + (a + 1) * cw) / a0;
        f.b2 = a * ((a + 1) + (a - 1) * cw - sa) / a0;
        f.a1 = 2 * ((a - 1) - (a + 1) * cw) / a0;
        f.a2 = ((a + 1) - (a - 1) * cw - sa) / a0;
        return f;
    }
};

std::vector<double> pluck(const Voice& voice, int midi)
{
    const double f0 = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    const double period = kSampleRate / f0;
    const double w0 = 2 * kPi * f0 / kSampleRate;

    // Loop: delay line of n samples, loss filter of exactly one sample, and
    // the allpass for the rest, so the loop's phase delay at f0 is the period.
    const int n = static_cast<int>(std::floor(period - 1.5));
    const double allpass = allpassForDelay(period - 1.0 - n, w0);

    // Higher strings lose their upper partials sooner in a real instrument;
    // the per-period loss is eased with pitch so they do not die at once.
    const double pitchRatio = 147.0 / f0;
    const double loss = voice.lossLow * std::sqrt(pitchRatio);
    const double t60 = voice.t60Low * std::pow(pitchRatio, voice.t60Slope);
    const double gain = std::pow(0.001, 1.0 / (f0 * t60));

    // Excitation: the string pulled aside at the pick point and let go, plus
    // a little band-limited noise from the pick sliding off.
    Noise noise(static_cast<uint32_t>(midi));
    std::vector<double> line(n);
    const double apex = std::max(1.0, voice.pickPosition * n);
    double smooth = 0;
    for (int i = 0; i < n; ++i) {
        const double shape = i < apex ? i / apex : (n - i) / (n - apex);
        smooth = 0.6 * smooth + 0.4 * noise.next();
        line[i] = (1 - voice.pickNoise) * shape + voice.pickNoise * smooth;
    }
    double mean = 0;
    for (double v : line)
        mean += v;
    mean /= n;
    for (double& v : line)
        v -= mean;

    const int total = static_cast<int>(voice.seconds * kSampleRate);
    std::vector<double> out(total);
    // The filters start as if the wave had already been going round, so the
    // first pass through the loop leaves no step at the period's seam.
    double x1 = line[n - 1], x2 = line[n - 2];
    double apIn = loss * line[n - 3] + (1 - 2 * loss) * line[n - 2] + loss * line[n - 1];
    double apOut = line[n - 2];
    double previous = 0;
    int index = 0;
    for (int i = 0; i < total; ++i) {
        const double x = line[index];
        // The bridge feels the slope of the wave, which brings out the
        // upper partials that give the banjo its edge.
        out[i] = x - previous;
        previous = x;
        const double filtered = loss * x + (1 - 2 * loss) * x1 + loss * x2;
        x2 = x1;
        x1 = x;
        const double tuned = allpass * filtered + apIn - allpass * apOut;
        apIn = filtered;
        apOut = tuned;
        line[index] = gain * tuned;
        if (++index == n)
            index = 0;
    }

    // The head: a low thump, the nasal mid-range and a bright ring; no
    // rumble below the lowest string.
    Biquad filters[] = {
        Biquad::highPass(90, 0.7),
        Biquad::peaking(380, 1.4, 4.0),
        Biquad::peaking(1500, 1.0, 5.0),
        Biquad::peaking(3200, 1.5, 3.0),
        Biquad::highShelf(8000, -6.0),
    };
    for (double& v : out)
        for (Biquad& f : filters)
            v = f.process(v);

    const int fadeIn = static_cast<int>(voice.fadeInMs * kSampleRate / 1000);
    const int fadeOut = static_cast<int>(voice.fadeOutSeconds * kSampleRate);
    for (int i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env = (1 - voice.plunkShare) + voice.plunkShare * std::exp(-t / voice.plunkSeconds);
        if (i < fadeIn)
            env *= 0.5 - 0.5 * std::cos(kPi * i / fadeIn);
        const int fromEnd = total - 1 - i;
        if (fromEnd < fadeOut)
            env *= 0.5 - 0.5 * std::cos(kPi * fromEnd / fadeOut);
        out[i] *= env;
    }

    // Every note equally loud over its first half second, with room left for
    // the five strings of a chord sounding together.
    const int window = std::min(total, kSampleRate / 2);
    double energy = 0;
    for (int i = 0; i < window; ++i)
        energy += out[i] * out[i];
    const double rms = std::sqrt(energy / window);
    double scale = rms > 0 ? 0.12 / rms : 0;
    double peak = 0;
    for (double v : out)
        peak = std::max(peak, std::fabs(v));
    if (peak * scale > 0.6)
        scale = 0.6 / peak;
    for (double& v : out)
        v *= scale;
    out.insert(out.begin(), static_cast<size_t>(voice.leadInMs * kSampleRate / 1000), 0.0);
    return out;
}

void put16(std::FILE* f, uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

void put32(std::FILE* f, uint32_t v)
{
    put16(f, static_cast<uint16_t>(v));
    put16(f, static_cast<uint16_t>(v >> 16));
}

bool writeWav(const char* path, const std::vector<double>& samples)
{
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, kSampleRate);
    put32(f, kSampleRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    // Triangular dither keeps the quiet tail free of quantisation buzz; the
    // silent first and last samples stay exactly silent.
    Noise dither(12345);
    for (double v : samples) {
        double s = v * 32767.0;
        if (v != 0)
            s += (dither.next() + dither.next()) * 0.5;
        s = std::max(-32768.0, std::min(32767.0, std::round(s)));
        put16(f, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    const bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: notesynth <instrument> <note> <out.wav>\n");
        return 2;
    }
    if (std::strcmp(argv[1], "banjo") != 0) {
        std::fprintf(stderr, "notesynth: unknown instrument %s\n", argv[1]);
        return 2;
    }
    const int midi = midiFromNoteName(argv[2]);
    if (midi < 0) {
        std::fprintf(stderr, "notesynth: bad note name %s\n", argv[2]);
        return 2;
    }
    std::vector<double> samples = pluck(kBanjo, midi);
    if (!writeWav(argv[3], samples)) {
        std::fprintf(stderr, "notesynth: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
