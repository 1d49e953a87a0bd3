// Reports how loud the generated sound files are, decoded as the program
// decodes them (libsndfile): per file prefix (an instrument's notes, a tuner
// page's tones at every pitch) the first second's plain RMS (lowest, median,
// highest), the median of its weighted RMS (as a loudness meter reads it)
// and of the weighted loudness of the loudest 400 ms (as the ear sums a
// short sound), and the highest decoded peak; the metronome's tick and bell
// each on a line of their own.
//
//   bench_SampleLoudness <Resources folder>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Decoded
{
    std::vector<double> samples; // first channel; decoding may overshoot 1
    int rate = 0;
};

bool decode(const std::string& path, Decoded& out)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return false;
    std::vector<double> frames(size_t(4096) * size_t(info.channels));
    sf_count_t n;
    while ((n = sf_readf_double(file, frames.data(), 4096)) > 0)
        for (sf_count_t i = 0; i < n; ++i)
            out.samples.push_back(frames[size_t(i) * size_t(info.channels)]);
    out.rate = info.samplerate;
    sf_close(file);
    return out.rate > 0 && !out.samples.empty();
}

double db(double v)
{
    return 20 * std::log10(std::max(v, 1e-12));
}

double firstSecondRms(const Decoded& s)
{
    const size_t n = std::min(s.samples.size(), size_t(s.rate));
    double e = 0;
    for (size_t i = 0; i < n; ++i)
        e += s.samples[i] * s.samples[i];
    return n ? std::sqrt(e / double(n)) : 0;
}

double peak(const Decoded& s)
{
    double p = 0;
    for (double v : s.samples)
        p = std::max(p, std::fabs(v));
    return p;
}

struct Biquad
{
    double b0, b1, b2, a1, a2;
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

// The samples after a broadcast meter's weighting: +4 dB above 1.5 kHz,
// nothing below 38 Hz.
std::vector<double> weighted(const Decoded& s)
{
    const double rate = s.rate;
    const double a = std::pow(10.0, 4.0 / 40), w = 2 * kPi * 1500 / rate;
    const double alpha = std::sin(w) / 2 * std::sqrt(2.0), cw = std::cos(w), sa = 2 * std::sqrt(a) * alpha;
    const double n0 = (a + 1) - (a - 1) * cw + sa;
    Biquad shelf{a * ((a + 1) + (a - 1) * cw + sa) / n0, -2 * a * ((a - 1) + (a + 1) * cw) / n0,
                 a * ((a + 1) + (a - 1) * cw - sa) / n0, 2 * ((a - 1) - (a + 1) * cw) / n0,
                 ((a + 1) - (a - 1) * cw - sa) / n0};
    const double wh = 2 * kPi * 38 / rate, ah = std::sin(wh), h0 = 1 + ah;
    Biquad highPass{(1 + std::cos(wh)) / 2 / h0, -(1 + std::cos(wh)) / h0, (1 + std::cos(wh)) / 2 / h0,
                    -2 * std::cos(wh) / h0, (1 - ah) / h0};
    std::vector<double> out;
    out.reserve(s.samples.size());
    for (double v : s.samples)
        out.push_back(highPass(shelf(v)));
    return out;
}

// The weighted RMS over the first second.
double weightedFirstSecond(const Decoded& s, const std::vector<double>& w)
{
    return firstSecondRms({w, s.rate});
}

// The loudest 400 ms of the weighted samples; a sound shorter than that
// counts with the silence after it.
double momentary(const Decoded& s, const std::vector<double>& w)
{
    std::vector<double> energy(w.size() + 1, 0.0);
    for (size_t i = 0; i < w.size(); ++i)
        energy[i + 1] = energy[i] + w[i] * w[i];
    const size_t window = size_t(0.4 * s.rate), step = size_t(s.rate / 100);
    double best = 0;
    for (size_t from = 0; from == 0 || from + window <= w.size(); from += step)
        best = std::max(best, energy[std::min(from + window, w.size())] - energy[from]);
    return std::sqrt(best / double(window));
}

struct Row
{
    std::vector<double> rms, weighted, loud;
    double peak = 0;
    std::string loudestPeak;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_SampleLoudness <Resources folder>\n");
        return 2;
    }
    std::map<std::string, Row> rows;
    int failed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        std::string key;
        if (ext == ".mp3")
            key = name.substr(0, name.find('_'));
        else if (name == "tick.wav" || name == "bell.wav")
            key = name;
        else
            continue;
        Decoded s;
        if (!decode(entry.path().string(), s)) {
            std::fprintf(stderr, "cannot decode %s\n", name.c_str());
            ++failed;
            continue;
        }
        Row& row = rows[key];
        const std::vector<double> w = weighted(s);
        row.rms.push_back(db(firstSecondRms(s)));
        row.weighted.push_back(db(weightedFirstSecond(s, w)));
        row.loud.push_back(db(momentary(s, w)));
        if (peak(s) > row.peak) {
            row.peak = peak(s);
            row.loudestPeak = name;
        }
    }
    std::printf("%-12s %5s  %-22s %9s %9s  %s\n", "", "files", "RMS 1st s min/med/max", "weighted", "400 ms",
                "peak dBFS (file)");
    for (const auto& [key, row] : rows)
        std::printf("%-12s %5zu  %6.1f %6.1f %6.1f   %9.1f %9.1f  %6.2f (%s)\n", key.c_str(), row.rms.size(),
                    *std::min_element(row.rms.begin(), row.rms.end()), median(row.rms),
                    *std::max_element(row.rms.begin(), row.rms.end()), median(row.weighted), median(row.loud),
                    db(row.peak), row.loudestPeak.c_str());
    return failed ? 1 : 0;
}
