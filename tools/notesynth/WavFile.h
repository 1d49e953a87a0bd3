// Writes mono 16-bit PCM WAV files at the synthesiser's sample rate.
#pragma once

#include <string>
#include <vector>

namespace notesynth {

// Samples run from -1 to 1. Returns false when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<double>& samples);

} // namespace notesynth
