// Reports how loud the generated sound files are, decoded as the program
// decodes them (libsndfile): per file prefix (an instrument's notes, a tuner
// page's tones at every pitch) the first second's plain RMS (lowest, median,
// highest), the median of its weighted RMS (as a loudness meter reads it)
// and of the weighted loudness of the loudest 400 ms (as the ear sums a
// short sound), and the highest decoded peak; the metronome's tick and bell
// each on a line of their own.
//
//   bench_SampleLoudness <Resources folder>

#include "SoundFileLevels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct Row
{
    std::vector<double> rms, weighted, loud;
    double peak = 0;
    std::string loudestPeak;
};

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
        const sound::FileLevels levels = sound::readFileLevels(entry.path().string(), true);
        if (!levels.error.empty()) {
            std::fprintf(stderr, "cannot decode %s: %s\n", name.c_str(), levels.error.c_str());
            ++failed;
            continue;
        }
        const sound::LevelMeter& meter = levels.meter;
        Row& row = rows[key];
        row.rms.push_back(sound::decibels(meter.firstSecondRms()));
        row.weighted.push_back(sound::decibels(meter.weightedFirstSecond()));
        row.loud.push_back(sound::decibels(meter.momentary()));
        if (meter.peak() > row.peak) {
            row.peak = meter.peak();
            row.loudestPeak = name;
        }
    }
    std::printf("%-12s %5s  %-22s %9s %9s  %s\n", "", "files", "RMS 1st s min/med/max", "weighted", "400 ms",
                "peak dBFS (file)");
    for (const auto& [key, row] : rows)
        std::printf("%-12s %5zu  %6.1f %6.1f %6.1f   %9.1f %9.1f  %6.2f (%s)\n", key.c_str(), row.rms.size(),
                    *std::min_element(row.rms.begin(), row.rms.end()), sound::median(row.rms),
                    *std::max_element(row.rms.begin(), row.rms.end()), sound::median(row.weighted), sound::median(row.loud),
                    sound::decibels(row.peak), row.loudestPeak.c_str());
    return failed ? 1 : 0;
}
