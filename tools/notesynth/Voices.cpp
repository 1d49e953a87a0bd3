#include "Voices.h"

#include "Bowed.h"
#include "Dsp.h"
#include "Piano.h"
#include "Plucked.h"
#include "Violin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace notesynth {

namespace {

// The plucked voices, as the columns of PluckedVoice say: length and fade
// out; the pitch where decay and loss are given, the fundamental's decay time
// and how it falls with pitch; the loss per period and how it falls; pick
// position, pick noise, bridge force or displacement; course detuning,
// high-pass below the note; the share and time of the quick first decay; and
// the body's filters.

// Steel strings over a drum head: bright, picked close to the bridge, a
// quick "plunk" from the head and then a twangy ring that keeps its edge in
// the skin's 2 to 5 kHz band. Higher strings lose their upper partials
// sooner in a real instrument; the per-period loss is eased with pitch so
// they do not die at once.
const PluckedVoice kBanjo = {1.8, 0.3, 147, 2.6, 0.3, 0.07, 0.5, 0.16, 0.12, true, 0, 0, 0.45, 0.15,
    {Biquad::highPass(90, 0.7), Biquad::peaking(380, 1.4, 4.0), Biquad::peaking(1500, 1.0, 4.0),
     Biquad::peaking(3200, 0.8, 6.0), Biquad::highShelf(8000, -8.0)}};

// A steel-string acoustic: a warm pluck over the sound hole, the body's air
// resonance near 100 Hz and its top near 200 Hz, and a long ring.
const PluckedVoice kGuitar = {2.7, 0.5, 82.4, 4.0, 0.3, 0.12, 0.5, 0.2, 0.06, true, 0, 0, 0.2, 0.08,
    {Biquad::highPass(60, 0.7), Biquad::peaking(100, 3.0, 8.0), Biquad::peaking(200, 2.5, 6.0),
     Biquad::peaking(420, 1.5, -3.0), Biquad::peaking(2500, 1.0, 2.0), Biquad::highShelf(4500, -9.0)}};

// Thin strings on a small triangular body, plucked right at the bridge:
// bright and thin, gone in about a second.
const PluckedVoice kBalalaika = {1.5, 0.3, 440, 1.2, 0.2, 0.03, 0.5, 0.08, 0.12, true, 0, 0, 0.3, 0.06,
    {Biquad::highPass(200, 0.7), Biquad::lowShelf(350, -4.0), Biquad::peaking(520, 2.0, 3.0),
     Biquad::peaking(2800, 1.2, 5.0), Biquad::highShelf(9000, -6.0)}};

// Paired steel strings struck with a pick: a bright attack, a short
// sustain, and the shimmer of the two strings of a course beating.
const PluckedVoice kMandolin = {1.6, 0.35, 196, 1.5, 0.25, 0.09, 0.5, 0.12, 0.15, true, 1.5, 0, 0.2, 0.05,
    {Biquad::highPass(120, 0.7), Biquad::peaking(250, 2.0, 4.0), Biquad::peaking(1000, 1.5, 2.0),
     Biquad::peaking(3500, 1.2, 5.0), Biquad::highShelf(9000, -4.0)}};

// Nylon strings plucked with the thumb over the neck: soft, round, short.
const PluckedVoice kUkulele = {1.5, 0.35, 262, 1.1, 0.2, 0.1, 0.3, 0.27, 0.02, true, 0, 0, 0.15, 0.1,
    {Biquad::highPass(150, 0.7), Biquad::peaking(300, 2.0, 4.0), Biquad::peaking(620, 2.0, 2.0),
     Biquad::highShelf(3000, -6.0)}};

// An electric bass played with the fingers: the pickup hears the string's
// displacement, the amplifier rounds it off, the fundamental carries the
// note and sustains; nothing rumbles below it, and the cabinet gives little
// below 40 Hz, as bass cabinets do, so the low B is no heavier than the rest.
const PluckedVoice kBass = {2.9, 0.5, 41.2, 7.0, 0.3, 0.2, 0.3, 0.25, 0.03, false, 0, 0.6, 0.1, 0.1,
    {Biquad::highPass(40, 0.7), Biquad::peaking(90, 1.0, 2.0), Biquad::lowPass(1400, 0.7)}};

// Gut strings on a long neck over a pear-shaped wooden body, plucked with
// the fingers: soft and round, a warm body near 180 Hz, little above 3 kHz.
const PluckedVoice kDombra = {2.2, 0.4, 147, 2.2, 0.3, 0.14, 0.4, 0.2, 0.04, false, 0, 0, 0.15, 0.08,
    {Biquad::highPass(90, 0.7), Biquad::peaking(180, 2.5, 5.0), Biquad::peaking(400, 2.0, 3.0),
     Biquad::peaking(1800, 1.2, 2.0), Biquad::highShelf(3000, -8.0)}};

// The reference tones of the bowed instruments: a steady bow for three
// seconds, no vibrato (a tuning tone holds its pitch), a soft swell at the
// start (the bow catches the string at under half the level, so the tone is
// heard at once) and a slow lift of the bow at the end. The violin keeps the board's
// body; the cello and double bass have larger bodies with lower resonances,
// fewer upper partials and less bow noise, so they grow warmer and darker.
const BowedVoice kViolinTone = {3.4, 3.0, 0.12, 0.3, 0.45, 0.12, 0, 12000, 1 / 9.3, 0.04, 0.006,
    {Biquad::highPass(1500, 0.7), Biquad::peaking(4000, 1.0, 4.0)},
    {Biquad::highPass(170, 0.7), Biquad::peaking(280, 6.0, 7.0), Biquad::peaking(460, 4.0, 5.0),
     Biquad::peaking(550, 4.0, 4.0), Biquad::peaking(1400, 1.5, -4.0), Biquad::peaking(2900, 1.2, 7.0),
     Biquad::highShelf(5500, -12.0)}};

const BowedVoice kCelloTone = {3.4, 3.0, 0.15, 0.3, 0.45, 0.14, 0, 8000, 1 / 8.0, 0.03, 0.004,
    {Biquad::highPass(1200, 0.7), Biquad::peaking(3000, 1.0, 3.0)},
    {Biquad::highPass(55, 0.7), Biquad::peaking(110, 4.0, 6.0), Biquad::peaking(220, 3.0, 5.0),
     Biquad::peaking(400, 3.0, 4.0), Biquad::peaking(1200, 1.5, -3.0), Biquad::peaking(2000, 1.2, 4.0),
     Biquad::highShelf(3500, -12.0)}};

const BowedVoice kDoubleBassTone = {3.4, 3.0, 0.18, 0.3, 0.45, 0.16, 0, 5000, 1 / 7.0, 0.02, 0.003,
    {Biquad::highPass(900, 0.7), Biquad::peaking(2200, 1.0, 2.0)},
    {Biquad::highPass(30, 0.7), Biquad::peaking(60, 3.0, 6.0), Biquad::peaking(120, 3.0, 5.0),
     Biquad::peaking(250, 2.0, 3.0), Biquad::peaking(900, 1.5, -3.0), Biquad::highShelf(2000, -14.0)}};

struct Voice
{
    const char* name;
    const PluckedVoice* plucked;                // a plucked voice...
    const BowedVoice* bowed;                    // ...a bowed one...
    std::vector<double> (*render)(const Note&); // ...or one of its own
};

// The tuners' tones go by their file prefix: "violine" is the violin
// without vibrato, "bassguitar" the bass.
const Voice kVoices[] = {
    {"banjo", &kBanjo, nullptr, nullptr},
    {"guitar", &kGuitar, nullptr, nullptr},
    {"balalaika", &kBalalaika, nullptr, nullptr},
    {"mandolin", &kMandolin, nullptr, nullptr},
    {"ukulele", &kUkulele, nullptr, nullptr},
    {"bass", &kBass, nullptr, nullptr},
    {"bassguitar", &kBass, nullptr, nullptr},
    {"dombra", &kDombra, nullptr, nullptr},
    {"piano", nullptr, nullptr, renderPiano},
    {"violin", nullptr, nullptr, renderViolin},
    {"violine", nullptr, &kViolinTone, nullptr},
    {"cello", nullptr, &kCelloTone, nullptr},
    {"doublebass", nullptr, &kDoubleBassTone, nullptr},
};

// Every note of every voice gets one level, so that going from one page,
// board or tuner to another keeps the volume: the mean, in decibels, of the
// note's weighted loudness and its plain level over its first second. Either
// alone misjudges part of the range: the weighting discounts most of a low
// bass note's fundamental, which a level meter reads in full, and lifts a
// high piano note or a bright balalaika that the meter finds quiet. Meters
// of both kinds find the instruments' typical notes within 2 dB of each
// other only near the middle between them; the plain level counts a little
// more, as it is the one desktop sound is measured by. The level is that of
// ordinary desktop sound, so a player need not turn the system's volume up
// for this program alone: every note's plain RMS over its first second lies
// between -23 and -18 dBFS, most near -21 dBFS.
constexpr double kLevelDb = -20.4;
constexpr double kLevelSeconds = 1.0;
constexpr double kPlainShare = 0.52;

// A note's own peaks stay this far below full scale, with room for the MP3
// encoder's ringing around a sharp attack; chords are kept below full scale
// by the player's mix, not by every sample giving up loudness for them.
constexpr double kCeilingDb = -2.0;

// The deepest cut of a note's attack any voice needs to reach the level
// below the ceiling: a short note carries its first second's sound in its
// first tenth, so the attack of the high mandolin notes, gone within a fifth
// of a second, loses up to 12 dB at its peaks and 3 to 5 dB over its first
// 20 ms (the balalaika's up to 10 dB, the piano's top notes' 8, the banjo's
// 4, the others' nothing). A deeper cut means a voice has gone wrong, and
// says so.
constexpr double kAudibleCutDb = 13.0;

} // namespace

std::vector<double> synthesise(const std::string& voice, const Note& note)
{
    for (const Voice& v : kVoices) {
        if (voice != v.name)
            continue;
        std::vector<double> sound = v.plucked ? renderPlucked(*v.plucked, note)
                                   : v.bowed ? renderBowed(*v.bowed, note)
                                             : v.render(note);
        auto levelOf = [](const std::vector<double>& s) {
            return std::pow(plainLevel(s, kLevelSeconds), kPlainShare)
                   * std::pow(weightedLoudness(s, kLevelSeconds), 1 - kPlainShare);
        };
        const double level = levelOf(sound);
        if (!(level > 1e-6) || !std::isfinite(level))
            return {};
        double peak = 0;
        for (double s : sound)
            peak = std::max(peak, std::fabs(s));
        // A plucked string's first periods stand well above its ring; they
        // give way for a few milliseconds, and the note is lifted until it
        // reaches its level. Held down, the attack gives less level for more
        // gain, so each step goes by how the last one answered.
        const double target = std::pow(10.0, kLevelDb / 20);
        const double ceiling = std::pow(10.0, kCeilingDb / 20);
        const double release = std::max(0.005, 3 / note.frequency);
        std::vector<double> raw = std::move(sound);
        auto at = [&](std::vector<double> s, double gain) {
            for (double& v : s)
                v *= gain;
            limitPeaks(s, ceiling, release);
            return s;
        };
        // The tries limit only what the level reads, the first second and
        // the limiter's few milliseconds of look-ahead past it, which gives
        // that second exactly as the whole note would: a long low note is
        // limited whole once, not at every try.
        const size_t reach = std::min(raw.size(), static_cast<size_t>((kLevelSeconds + 0.01) * kSampleRate));
        const std::vector<double> head(raw.begin(), raw.begin() + static_cast<long>(reach));
        double total = target / level;
        double reached = levelOf(at(head, total)), answer = 1;
        for (int round = 0; round < 12 && std::fabs(reached / target - 1) > 0.002; ++round) {
            const double step = std::pow(target / reached, 1 / answer);
            const double now = levelOf(at(head, total * step));
            answer = std::clamp(std::log(now / reached) / std::log(step), 0.05, 1.0);
            total *= step;
            reached = now;
        }
        sound = at(std::move(raw), total);
        const double cutDb = 20 * std::log10(peak * total / ceiling);
        if (cutDb > kAudibleCutDb)
            std::fprintf(stderr, "notesynth: %s %d loses %.1f dB of its attack to reach its level\n", v.name,
                         note.midi, cutDb);
        return sound;
    }
    return {};
}

std::vector<std::string> voiceNames()
{
    std::vector<std::string> names;
    for (const Voice& v : kVoices)
        names.emplace_back(v.name);
    return names;
}

} // namespace notesynth
