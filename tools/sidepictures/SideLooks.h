#pragma once

#include "Texture.h"

#include <QString>

#include <utility>
#include <vector>

// How each instrument looks in its two side pictures. The materials are the
// board pictures' (Texture.h); the shapes are drawn upright, neck up, in a
// 640 x 960 frame, the subject in its upper-left part.

enum class TopKind { Acoustic, Violin, Triangle, Drum, Solid };
enum class HoleKind { Round, Oval, FHoles, Small, None };
enum class HeadKind { Posts, Scroll };

struct Tuner
{
    float x;     // post position on the head, from the centre line (pixels)
    float t;     // 0 at the head's top, 1 at the nut
    int side;    // the button sticks out to the left (-1) or the right (1)
};

struct SideLook
{
    const char* word;          // the instrument word of the pages' table
    // The body, for the left picture.
    TopKind top;
    WoodKind topWood;
    WoodKind rimWood;
    float bodyTop;             // y of the body's top
    float bodyLength;
    std::vector<std::pair<float, float>> body;  // (t, half width)
    bool smoothBody;
    HoleKind hole;
    float holeT;               // along the body
    float holeSize;
    float bridgeT;             // where the strings end on the body
    bool tailpiece;            // strings run on past the bridge to a tailpiece
    // The neck.
    WoodKind fingerboard;
    float neckHalf;            // half width of the neck at the nut
    float neckHalfAtBody;
    int strings;
    int course;                // strings per course: 2 for paired strings
    bool fretted;
    // The head, for the right picture.
    HeadKind head;
    WoodKind headWood;
    std::vector<std::pair<float, float>> headShape;  // (t, half width), flat top
    std::vector<Tuner> tuners;  // one per course, in string order
    bool fifthPeg;             // a banjo's short string: its peg on the neck
    Colour backdrop;           // the studio cloth behind the instrument
    uint32_t seed;
};

const SideLook* sideLook(const QString& word);
