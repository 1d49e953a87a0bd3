// The instruments' voices: each turns a pitch into the sound of one note.
#pragma once

#include <string>
#include <vector>

namespace notesynth {

struct Note
{
    int midi;         // 69 is A4
    double frequency; // of the first partial, in Hz
};

// The sound of one note: mono at kSampleRate, sounding from its first
// sample and silent at its last. Every note of every voice is equally loud,
// at the loudness of ordinary desktop sound, and peaks below full scale.
// Empty when the voice is unknown or made no sound.
std::vector<double> synthesise(const std::string& voice, const Note& note);

// The names synthesise() knows, for the usage text.
std::vector<std::string> voiceNames();

} // namespace notesynth
