#pragma once

// The piano keyboard's two bands of keys, in the boards' 800 x 194 frame.
// The keyboard finds keys by them and its picture is drawn to them, so a
// key is pressed wherever it shows.
namespace QMMusic {

// Where the keys come out from under the fallboard: the black keys and the
// white keys' narrow upper parts begin.
constexpr int PianoUpperBandTop = 69;
// Where the black keys end and the white keys widen.
constexpr int PianoLowerBandTop = 112;
// The white keys' front edge.
constexpr int PianoLowerBandBottom = 135;

} // namespace QMMusic
