// Reads the loudness of a sound file as the program's sample engine decodes
// it (libsndfile), for the loudness table and its benchmark alike.
#pragma once

#include "SignalMeasures.h"

#include <sndfile.h>

#include <string>
#include <vector>

namespace sound {

struct FileLevels
{
    std::string error; // empty when the file was read
    LevelMeter meter{0, false};
};

// Decodes to floating point as libsndfile gives it, so that an overshoot
// beyond full scale shows instead of being clipped away, and measures the
// first channel as it goes: a table of a thousand files costs more in
// holding each whole than in decoding it. The loudest 400 ms are read only
// where `momentary` asks for them.
inline FileLevels readFileLevels(const std::string& path, bool momentary)
{
    FileLevels out;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        out.error = sf_strerror(nullptr);
        return out;
    }
    if (info.samplerate <= 0 || info.channels <= 0) {
        sf_close(file);
        out.error = "no sample rate or channels";
        return out;
    }
    out.meter = LevelMeter(info.samplerate, momentary);
    const size_t channels = size_t(info.channels);
    std::vector<double> frames(4096 * channels);
    sf_count_t n;
    while ((n = sf_readf_double(file, frames.data(), 4096)) > 0)
        for (sf_count_t i = 0; i < n; ++i)
            out.meter.add(frames[size_t(i) * channels]);
    sf_close(file);
    if (out.meter.count() == 0)
        out.error = "no audio";
    return out;
}

} // namespace sound
