// The neck of a fretted instrument in scene space (see Geometry.h), built
// from its profile, and its picture without strings or hand: wood, frets,
// nut, headstock, the peg of a short string and the room behind.
#pragma once

#include "Geometry.h"
#include "Profile.h"
#include "Raster.h"

#include <cstdint>
#include <vector>

namespace photo {

// Direction towards the one light: high above, a little towards the
// headstock and the treble edge, like a window to the player's left.
const Vec3 kLight = normalized({-0.35, -0.10, 0.93});

class Neck
{
public:
    explicit Neck(const FrettedSpec& spec);

    const FrettedSpec& spec() const { return m_spec; }
    int courses() const { return int(m_spec.strings.size()); }
    int stringsIn(int course) const { return m_spec.strings[size_t(course)].paired ? 2 : 1; }

    double fretX(int n) const;
    // Half the width of the part of the fingerboard the full-length strings use.
    double halfWidth(double x) const;
    double trebleEdge(double x) const { return -halfWidth(x); }
    // The bass edge widens where a short string has its own stretch of board.
    double bassEdge(double x) const;
    double courseY(int course, double x) const;
    // Between the middles of neighbouring full-length courses.
    double courseSpacing(double x) const;
    double stringY(int course, int k, double x) const;
    double stringRadius(int course) const { return m_spec.strings[size_t(course)].gauge * 0.5; }
    // Height of the axis of a string left free, above the fingerboard's face.
    double restZ(int course, double x) const;
    // Where the string leaves its nut: the nut's face, or a short string's own nut.
    double startX(int course) const;
    bool isShort(int course) const { return m_spec.strings[size_t(course)].startFret > 0; }

    double nutThickness() const { return 5.0; }
    double nutTop() const { return 2.4; }
    double fretCrown() const { return 1.05; }  // height of a fret's top above the wood
    double fretRadius() const { return 1.2; }

    // Along-neck range the camera must show.
    double viewStartX() const;
    double viewEndX() const;

private:
    const FrettedSpec& m_spec;
    std::vector<int> m_slot;  // for a full-length course, its place from the bass side (0) up
    int m_fullCourses = 0;
    double m_shortExtension = 0;  // extra board on the bass side for short strings, mm
    double m_extensionX = 0;      // where it starts: the first short string's own nut
};

// What the static picture knows about each of its pixels, so that shadows
// of the hand and the strings can be laid on it later.
struct StaticScene {
    Canvas canvas;                 // colours and depths
    std::vector<Vec3> surface;     // point of the scene seen through each pixel
    std::vector<uint8_t> receives; // 1 where hand and string shadows fall (wood, frets, nut, peg)
};

StaticScene renderNeck(const Neck& neck, const Camera& cam);

} // namespace photo
