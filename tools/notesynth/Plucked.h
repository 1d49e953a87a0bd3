// Plucked strings: a waveguide string, one or a pair per note, through the
// instrument's body.
#pragma once

#include "Dsp.h"
#include "Voices.h"

#include <vector>

namespace notesynth {

struct PluckedVoice
{
    double seconds;            // length of the note
    double fadeOutSeconds;     // raised-cosine tail to silence
    double referenceFrequency; // where t60 and loss below apply
    double t60;                // decay time of the fundamental, in seconds
    double t60Slope;           // t60 falls as (reference / f) to this power
    double loss;               // high-frequency loss per period, 0 to 0.25
    double lossSlope;          // loss falls as (reference / f) to this power
    double pickPosition;       // fraction of the string from the bridge
    double pickNoise;          // share of noise in the excitation
    bool bridgeForce;          // the wave's slope (bright) or displacement (round)
    double courseCents;        // a pair of strings this far either side; 0 for one
    double highPassBelowNote;  // a high-pass at this fraction of the note; 0 for none
    double plunkShare;         // share of the level that dies within plunkSeconds
    double plunkSeconds;
    std::vector<Biquad> body;  // resonances of the body, in order
};

std::vector<double> renderPlucked(const PluckedVoice& voice, const Note& note);

} // namespace notesynth
