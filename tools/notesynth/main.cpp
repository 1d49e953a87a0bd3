// Synthesises one note as a mono 44.1 kHz MP3 (or 16-bit WAV) file. The build
// runs it for every note sample the program plays; the list is samples.csv
// beside this file.
//
//   notesynth [--a4 <Hz>] <voice> <note> <out.mp3|out.wav>
//
// <note> is a note file name: a letter A to G, "d" for a sharp, an octave
// digit ("A4", "Cd3"). Pitches are equal-tempered from A4, 440 Hz unless
// --a4 says otherwise.
//
// Anything it does not understand fails without writing a file, so a typo in
// the list breaks the build instead of shipping a silent or mistuned note.

#include "Mp3File.h"
#include "Voices.h"
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns the MIDI number of a note file name, or -1. Sharps are spelled
// only where the keyboard has them: "Ed4" or "Bd4" name no file.
int midiFromNoteName(const std::string& name)
{
    static const char letters[] = "CDEFGAB";
    static const int classes[] = {0, 2, 4, 5, 7, 9, 11};
    if (name.size() < 2 || name.size() > 3)
        return -1;
    const char* letter = std::strchr(letters, name[0]);
    if (name[0] == '\0' || !letter)
        return -1;
    int pitchClass = classes[letter - letters];
    size_t pos = 1;
    if (name[pos] == 'd') {
        if (name[0] == 'E' || name[0] == 'B')
            return -1;
        ++pitchClass;
        ++pos;
    }
    // Octaves 0 to 8 cover every instrument from the piano's A0 to its C8.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8')
        return -1;
    const int octave = name[pos] - '0';
    return 12 * (octave + 1) + pitchClass;
}

bool parseNumber(const char* text, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= low && value <= high;
}

int usage()
{
    std::string voices;
    for (const std::string& v : notesynth::voiceNames())
        voices += (voices.empty() ? "" : ", ") + v;
    std::fprintf(stderr,
                 "usage: notesynth [--a4 <Hz>] <voice> <note> <out.mp3|out.wav>\n"
                 "voices: %s\n",
                 voices.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    double a4 = 440;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--a4") {
            if (i + 1 >= argc)
                return usage();
            if (!parseNumber(argv[++i], 400, 480, a4)) {
                std::fprintf(stderr, "notesynth: bad value for %s: %s\n", arg.c_str(), argv[i]);
                return 2;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "notesynth: unknown option %s\n", arg.c_str());
            return usage();
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() != 3)
        return usage();

    const int midi = midiFromNoteName(args[1]);
    if (midi < 0) {
        std::fprintf(stderr, "notesynth: unknown note name %s\n", args[1].c_str());
        return 2;
    }
    const std::vector<std::string> voices = notesynth::voiceNames();
    if (std::find(voices.begin(), voices.end(), args[0]) == voices.end()) {
        std::fprintf(stderr, "notesynth: unknown voice %s\n", args[0].c_str());
        return usage();
    }
    const notesynth::Note note{midi, a4 * std::pow(2.0, (midi - 69) / 12.0)};
    const std::vector<double> sound = notesynth::synthesise(args[0], note);
    if (sound.empty()) {
        std::fprintf(stderr, "notesynth: %s made no sound for %s\n", args[0].c_str(), args[1].c_str());
        return 1;
    }
    const std::string& out = args[2];
    const bool wav = out.size() > 4 && out.compare(out.size() - 4, 4, ".wav") == 0;
    if (!(wav ? notesynth::writeWav(out, sound) : notesynth::writeMp3(out, sound))) {
        std::fprintf(stderr, "notesynth: cannot write %s\n", out.c_str());
        std::remove(out.c_str());
        return 1;
    }
    return 0;
}
