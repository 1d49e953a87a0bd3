// Struck strings: the piano's voice.
#pragma once

#include "Voices.h"

#include <vector>

namespace notesynth {

std::vector<double> renderPiano(const Note& note);

} // namespace notesynth
