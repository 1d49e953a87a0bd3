#pragma once

#include <vector>

namespace QMMusic {

// Where the staff puts the head of a natural note that a board announces,
// per instrument: positions measured on a staff StaffReferenceHeight pixels
// high, scaled to the staff's height when it is resized. Each row holds
// exactly the natural notes its instrument's board can name.
constexpr int StaffReferenceHeight = 324;

struct StaffPosition
{
    const char* note;  // letter and octave, "D3"
    int reference;     // head position y on the reference staff
};

struct StaffPositionRow
{
    const char* instrument;  // lower case; the staff compares its lower-cased name
    std::vector<StaffPosition> entries;
};

// The rows in the order the staff compares them.
const std::vector<StaffPositionRow>& staffPositionTable();

} // namespace QMMusic
