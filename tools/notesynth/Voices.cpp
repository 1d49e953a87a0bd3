#include "Voices.h"

#include "Dsp.h"
#include "Piano.h"
#include "Plucked.h"
#include "Violin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace notesynth {

namespace {

// Steel strings over a drum head: bright, picked close to the bridge, a
// quick "plunk" from the head and then a twangy ring that keeps its edge in
// the skin's 2 to 5 kHz band. Higher strings lose their upper partials
// sooner in a real instrument; the per-period loss is eased with pitch so
// they do not die at once.
std::vector<double> banjo(const Note& note)
{
    PluckedVoice v;
    v.seconds = 1.8;
    v.fadeOutSeconds = 0.3;
    v.referenceFrequency = 147;
    v.t60 = 2.6;
    v.t60Slope = 0.3;
    v.loss = 0.07;
    v.lossSlope = 0.5;
    v.pickPosition = 0.16;
    v.pickNoise = 0.12;
    v.bridgeForce = true;
    v.courseCents = 0;
    v.highPassBelowNote = 0;
    v.plunkShare = 0.45;
    v.plunkSeconds = 0.15;
    v.body = {Biquad::highPass(90, 0.7), Biquad::peaking(380, 1.4, 4.0), Biquad::peaking(1500, 1.0, 4.0),
              Biquad::peaking(3200, 0.8, 6.0), Biquad::highShelf(8000, -8.0)};
    return renderPlucked(v, note);
}

// A steel-string acoustic: a warm pluck over the sound hole, the body's air
// resonance near 100 Hz and its top near 200 Hz, and a long ring.
std::vector<double> guitar(const Note& note)
{
    PluckedVoice v;
    v.seconds = 2.7;
    v.fadeOutSeconds = 0.5;
    v.referenceFrequency = 82.4;
    v.t60 = 4.0;
    v.t60Slope = 0.3;
    v.loss = 0.12;
    v.lossSlope = 0.5;
    v.pickPosition = 0.2;
    v.pickNoise = 0.06;
    v.bridgeForce = true;
    v.courseCents = 0;
    v.highPassBelowNote = 0;
    v.plunkShare = 0.2;
    v.plunkSeconds = 0.08;
    v.body = {Biquad::highPass(60, 0.7), Biquad::peaking(100, 3.0, 8.0), Biquad::peaking(200, 2.5, 6.0),
              Biquad::peaking(420, 1.5, -3.0), Biquad::peaking(2500, 1.0, 2.0), Biquad::highShelf(4500, -9.0)};
    return renderPlucked(v, note);
}

// Thin strings on a small triangular body, plucked right at the bridge:
// bright and thin, gone in about a second.
std::vector<double> balalaika(const Note& note)
{
    PluckedVoice v;
    v.seconds = 1.5;
    v.fadeOutSeconds = 0.3;
    v.referenceFrequency = 440;
    v.t60 = 1.2;
    v.t60Slope = 0.2;
    v.loss = 0.03;
    v.lossSlope = 0.5;
    v.pickPosition = 0.08;
    v.pickNoise = 0.12;
    v.bridgeForce = true;
    v.courseCents = 0;
    v.highPassBelowNote = 0;
    v.plunkShare = 0.3;
    v.plunkSeconds = 0.06;
    v.body = {Biquad::highPass(200, 0.7), Biquad::lowShelf(350, -4.0), Biquad::peaking(520, 2.0, 3.0),
              Biquad::peaking(2800, 1.2, 5.0), Biquad::highShelf(9000, -6.0)};
    return renderPlucked(v, note);
}

// Paired steel strings struck with a pick: a bright attack, a short
// sustain, and the shimmer of the two strings of a course beating.
std::vector<double> mandolin(const Note& note)
{
    PluckedVoice v;
    v.seconds = 1.6;
    v.fadeOutSeconds = 0.35;
    v.referenceFrequency = 196;
    v.t60 = 1.5;
    v.t60Slope = 0.25;
    v.loss = 0.09;
    v.lossSlope = 0.5;
    v.pickPosition = 0.12;
    v.pickNoise = 0.15;
    v.bridgeForce = true;
    v.courseCents = 1.5;
    v.highPassBelowNote = 0;
    v.plunkShare = 0.2;
    v.plunkSeconds = 0.05;
    v.body = {Biquad::highPass(120, 0.7), Biquad::peaking(250, 2.0, 4.0), Biquad::peaking(1000, 1.5, 2.0),
              Biquad::peaking(3500, 1.2, 5.0), Biquad::highShelf(9000, -4.0)};
    return renderPlucked(v, note);
}

// Nylon strings plucked with the thumb over the neck: soft, round, short.
std::vector<double> ukulele(const Note& note)
{
    PluckedVoice v;
    v.seconds = 1.5;
    v.fadeOutSeconds = 0.35;
    v.referenceFrequency = 262;
    v.t60 = 1.1;
    v.t60Slope = 0.2;
    v.loss = 0.1;
    v.lossSlope = 0.3;
    v.pickPosition = 0.27;
    v.pickNoise = 0.02;
    v.bridgeForce = true;
    v.courseCents = 0;
    v.highPassBelowNote = 0;
    v.plunkShare = 0.15;
    v.plunkSeconds = 0.1;
    v.body = {Biquad::highPass(150, 0.7), Biquad::peaking(300, 2.0, 4.0), Biquad::peaking(620, 2.0, 2.0),
              Biquad::highShelf(3000, -6.0)};
    return renderPlucked(v, note);
}

// An electric bass played with the fingers: the pickup hears the string's
// displacement, the amplifier rounds it off, the fundamental carries the
// note and sustains; nothing rumbles below it.
std::vector<double> bass(const Note& note)
{
    PluckedVoice v;
    v.seconds = 2.9;
    v.fadeOutSeconds = 0.5;
    v.referenceFrequency = 41.2;
    v.t60 = 7.0;
    v.t60Slope = 0.3;
    v.loss = 0.2;
    v.lossSlope = 0.3;
    v.pickPosition = 0.25;
    v.pickNoise = 0.03;
    v.bridgeForce = false;
    v.courseCents = 0;
    v.highPassBelowNote = 0.6;
    v.plunkShare = 0.1;
    v.plunkSeconds = 0.1;
    v.body = {Biquad::highPass(22, 0.7), Biquad::peaking(90, 1.0, 2.0), Biquad::lowPass(1400, 0.7)};
    return renderPlucked(v, note);
}

struct Voice
{
    const char* name;
    std::vector<double> (*render)(const Note&);
    // How far the voice's peakiest note stands above its weighted loudness:
    // a plucked string's first periods are well above the ring the ear
    // averages. Every note gets the loudness that leaves that note a full
    // chord's headroom.
    double peakToLoudness;
};

// The mandolin's ratio is the highest: its course beats, and the dips fall
// into the time the ear averages.
const Voice kVoices[] = {
    {"banjo", banjo, 7.8},          {"guitar", guitar, 6.0},   {"balalaika", balalaika, 10.8},
    {"mandolin", mandolin, 12.8},   {"ukulele", ukulele, 6.9}, {"bass", bass, 4.4},
    {"piano", renderPiano, 9.4},    {"violin", renderViolin, 3.6},
};

} // namespace

std::vector<double> synthesise(const std::string& voice, const Note& note, int together)
{
    for (const Voice& v : kVoices) {
        if (voice != v.name)
            continue;
        std::vector<double> sound = v.render(note);
        // Equal loudness, unless the peak would leave too little room for a
        // full chord; then the headroom wins and says so.
        const double ceiling = 0.94 / std::max(1, together);
        const double loudness = weightedLoudness(sound, 0.5);
        if (!(loudness > 1e-6) || !std::isfinite(loudness))
            return {};
        double scale = ceiling / v.peakToLoudness / loudness;
        double peak = 0;
        for (double s : sound)
            peak = std::max(peak, std::fabs(s));
        if (peak * scale > ceiling) {
            std::fprintf(stderr, "notesynth: %s %d is %.1f dB quieter to leave room for %d notes\n",
                         v.name, note.midi, 20 * std::log10(peak * scale / ceiling), together);
            scale = ceiling / peak;
        }
        for (double& s : sound)
            s *= scale;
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
