#include "Violin.h"

#include "Bowed.h"

namespace notesynth {

// The violin board's notes: a light vibrato of at most 6 cents, and the
// body's air resonance near 280 Hz, the main wood modes near 450 and 550 Hz,
// the bridge's bright hill near 3 kHz and its fall above.
std::vector<double> renderViolin(const Note& note)
{
    static const BowedVoice voice = {
        2.2, 1.8, 0.09, 0.3, 0.45, 0.03, 6, 12000, 1 / 9.3, 0.06, 0.008,
        {Biquad::highPass(1500, 0.7), Biquad::peaking(4000, 1.0, 4.0)},
        {Biquad::highPass(170, 0.7), Biquad::peaking(280, 6.0, 7.0), Biquad::peaking(460, 4.0, 5.0),
         Biquad::peaking(550, 4.0, 4.0), Biquad::peaking(1400, 1.5, -4.0), Biquad::peaking(2900, 1.2, 7.0),
         Biquad::highShelf(5500, -12.0)}};
    return renderBowed(voice, note);
}

} // namespace notesynth
