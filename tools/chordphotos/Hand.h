// The fretting hand: which finger holds which note, where the hand sits, and
// its fingers, thumb and back as chains of spheres in scene space.
#pragma once

#include "Geometry.h"
#include "Neck.h"

#include <vector>

namespace photo {

// One finger's job. A barre lies across every course from `course` to the
// treble edge.
struct Placement {
    int finger;   // 0 index, 1 middle, 2 ring, 3 little
    int fret;
    int course;
    bool barre;
    int behind;   // fingertips at the same fret on the treble side of this one
};

// Chooses fingers as a player would: one finger per fret from the lowest,
// a finger laid across when three or more strings share a fret (the index
// at the lowest fret), and at one fret the bass-side string taken by the
// lower finger, further from the fret: a finger crosses the strings on the
// treble side of its own, so it passes behind the fingertips there rather
// than over them.
std::vector<Placement> planFingers(const std::vector<int>& frets);

// A surface swept along a path, tip first: straight bones between the
// path's points, each a cone with rounded ends from one point's radius to
// the next (drawn exactly), and spheres along it (for its shadows).
struct Limb {
    std::vector<Vec3> bone;          // the path's points
    std::vector<double> boneRadius;  // ... their radii
    std::vector<double> boneArc;     // ... and mm from the tip along the path
    std::vector<Vec3> centre;
    std::vector<double> radius;
    std::vector<double> arc;     // mm from the tip along the path
    std::vector<Vec3> dorsal;    // towards the back of the finger, per sphere
    std::vector<double> joints;  // arc positions of the knuckle creases
    bool finger = false;         // has a nail at the tip
    bool pressing = false;       // its tip holds a string down
    double nailStart = 0, nailEnd = 0;
};

// Where a string is held down and by which limb.
struct Press {
    int course;
    double x;  // along the neck, where the pad meets the string
    int fret;
    int finger;
};

struct HandPose {
    std::vector<Limb> limbs;
    std::vector<Press> presses;  // a barre lists each string it holds
    int fingerLimb[4] = {-1, -1, -1, -1};  // each finger's place in limbs
};

HandPose poseHand(const std::vector<int>& frets, const Neck& neck);

// The parts a hand is built from, for scenes that pose a hand of their own.
// Fingers are numbered 0 (index) to 3 (little).
// `slim` draws the fingers more slender than an adult's, for a narrow neck.
double fingerTipRadius(int finger, double slim = 1.0);
// How slender a hand is drawn on a neck: as its profile asks, and no wider
// at the fingertips than a share of the spacing of the strings and of the
// shortest fret space in view.
constexpr double kTipShare = 0.58;
constexpr double kTipOfSpace = 0.3;
double fingerSlimFor(const Neck& neck);
// A point raised above the board shows this much of its height nearer the
// treble edge in the photographs (see FrettedScene.cpp); a fingertip is set
// that much towards the bass edge to show centred on its string.
constexpr double kTipLead = 0.2;
// A surface swept by spheres through the points, tip first.
Limb sweepLimb(const std::vector<Vec3>& pts, const std::vector<double>& radii);
// A curled finger from its knuckle to a tip whose last joint is given; the
// middle joint bends towards `pole`, the back of the hand runs on to the wrist.
Limb curledFingerLimb(int finger, Vec3 knuckle, Vec3 dip, Vec3 tip, Vec3 pole, Vec3 wrist, double slim = 1.0);
// The thumb through its joints, tip first; `outward` is the side its nail faces.
Limb thumbLimb(Vec3 tip, Vec3 joint, Vec3 mid, Vec3 base, Vec3 outward);

} // namespace photo
