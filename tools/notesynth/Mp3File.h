// Encodes mono sounds to MP3 files the media back end plays without a gap.
#pragma once

#include <string>
#include <vector>

namespace notesynth {

// Samples at kSampleRate, from -1 to 1. The file carries a LAME tag with the
// encoder's delay and padding, which decoders that honour it (GStreamer,
// which Qt Multimedia plays through here) strip, so the decoded sound starts
// and ends exactly where the samples do. Returns false when the file cannot
// be written.
bool writeMp3(const std::string& path, const std::vector<double>& samples);

} // namespace notesynth
