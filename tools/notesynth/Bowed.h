// Bowed strings: the violin family's voices.
#pragma once

#include "Dsp.h"
#include "Voices.h"

#include <vector>

namespace notesynth {

struct BowedVoice
{
    double seconds;         // length of the note
    double releaseAt;       // when the bow lifts
    double releaseSeconds;  // how fast the string rings out after that
    double fadeOutSeconds;  // raised-cosine tail to silence
    double attackFloor;     // share of the full level the bow starts with
    double attackSeconds;   // time constant of the swell to full level
    double vibratoCents;    // depth, eased in after the attack; 0 for none
    double highestPartial;  // partials stop below this frequency, in Hz
    double bowPosition;     // fraction of the string from the bridge
    double hissBite;        // bow noise while the bow bites...
    double hissDraw;        // ...and while it draws
    std::vector<Biquad> hissFilters;
    std::vector<Biquad> body; // resonances of the body, in order
};

std::vector<double> renderBowed(const BowedVoice& voice, const Note& note);

} // namespace notesynth
