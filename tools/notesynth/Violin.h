// A bowed string: the violin's voice.
#pragma once

#include "Voices.h"

#include <vector>

namespace notesynth {

std::vector<double> renderViolin(const Note& note);

} // namespace notesynth
