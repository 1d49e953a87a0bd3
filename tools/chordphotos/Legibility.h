// Reads a finished photograph back as a player would, from what each of its
// pixels shows: every note the chord frets has a finger on it, the string is
// seen on both sides of the fingertip, the fingertip ends on its own string
// and lies within its fret space, and no idle finger hides a string.
#pragma once

#include "Geometry.h"
#include "Hand.h"
#include "Neck.h"

#include <QStringList>

#include <vector>

namespace photo {

// What a pixel of the drawn (not yet reduced) picture shows: the limb drawn
// there or -1, and the course whose string is drawn there or -1.
struct PixelOwners {
    std::vector<int> limb;
    std::vector<signed char> course;
};

// A string as it was laid, from its tuner or its own nut to beyond the
// picture, its points in rising order along the neck.
struct StringLine {
    int course;
    std::vector<Vec3> pts;
};

// One sentence per thing a player would misread; empty when every note of
// the chord reads plainly. Courses and frets are named as the chord table
// numbers them: the table's first column is course 1.
QStringList readingProblems(const std::vector<int>& frets, const HandPose& pose, const Neck& neck, const Camera& cam,
                            const std::vector<StringLine>& strings, const PixelOwners& owners);

} // namespace photo
