/*
 * Holds the measurements and materials of seven instruments and finds one by its word. makeLooks()
 * fills the table, and sideLook() builds it on its first call and then searches that single copy.
 * The entries are plain data: heights along a body or head are fractions of its length, and half
 * widths are in pixels from the centre line. For the guitar, a body from 300 and 760 long puts the
 * hole at 300 + 0.33 * 760, about 551, and the bridge at about 802.
 */
#include "SideLooks.h"

namespace {

// Entries are filled by position, so their values must follow the order of SideLook's fields, and
// a field added in the middle shifts the rest in all entries. The points of a profile must ascend
// in t, as the interpolation walks them in order. The drawing code takes one tuner per string, so
// the mandolin lists eight; the banjo lists four for five strings because its fifthPeg serves
// string 0.
std::vector<SideLook> makeLooks()
{
    // Bodies may be larger than the frame: the guitar reaches down to 300 + 760 = 1060 in a
    // picture 960 high, and the canvas cuts it off. The banjo's profile is empty because a Drum
    // top is drawn as a circle with bodyLength as its diameter.
    std::vector<SideLook> looks;
    // Guitar: a dreadnought in spruce with a rosewood board, three tuners a side.
    looks.push_back({"guitar", TopKind::Acoustic, WoodKind::Spruce, WoodKind::Rosewood, 300, 760,
                     {{0, 0}, {0.015f, 150}, {0.06f, 205}, {0.15f, 228}, {0.27f, 205}, {0.38f, 172}, {0.45f, 170},
                      {0.56f, 212}, {0.7f, 262}, {0.84f, 268}, {0.95f, 215}, {0.99f, 110}, {1, 0}},
                     true, HoleKind::Round, 0.33f, 82, 0.66f, false, WoodKind::Rosewood, 46, 56, 6, 1, true,
                     HeadKind::Posts, WoodKind::BlackGloss,
                     {{0, 92}, {0.08f, 100}, {0.75f, 84}, {0.9f, 62}, {1, 48}},
                     {{-44, 0.72f, -1}, {-44, 0.47f, -1}, {-44, 0.22f, -1}, {44, 0.22f, 1}, {44, 0.47f, 1}, {44, 0.72f, 1}},
                     false, Colour{58, 52, 50}, 11});
    // Ukulele: small, in light mahogany-toned maple, two tuners a side.
    looks.push_back({"ukulele", TopKind::Acoustic, WoodKind::VarnishedMaple, WoodKind::Rosewood, 330, 560,
                     {{0, 0}, {0.02f, 110}, {0.08f, 150}, {0.18f, 160}, {0.32f, 138}, {0.45f, 120}, {0.58f, 150},
                      {0.75f, 188}, {0.9f, 178}, {0.98f, 110}, {1, 0}},
                     true, HoleKind::Round, 0.36f, 56, 0.72f, false, WoodKind::Rosewood, 36, 42, 4, 1, true,
                     HeadKind::Posts, WoodKind::Rosewood,
                     {{0, 74}, {0.15f, 82}, {0.7f, 70}, {1, 40}},
                     {{-34, 0.65f, -1}, {-34, 0.3f, -1}, {34, 0.3f, 1}, {34, 0.65f, 1}},
                     false, Colour{46, 60, 62}, 23});
    // Violin: varnished spruce with f-holes, an ebony board, a scroll.
    looks.push_back({"violin", TopKind::Violin, WoodKind::VarnishedSpruce, WoodKind::VarnishedMaple, 260, 700,
                     {{0, 0}, {0.02f, 100}, {0.08f, 150}, {0.2f, 166}, {0.3f, 148}, {0.38f, 108}, {0.5f, 104},
                      {0.6f, 128}, {0.72f, 186}, {0.86f, 196}, {0.96f, 150}, {1, 0}},
                     true, HoleKind::FHoles, 0.5f, 86, 0.5f, true, WoodKind::Ebony, 24, 36, 4, 1, false,
                     HeadKind::Scroll, WoodKind::VarnishedMaple,
                     {{0, 26}, {1, 26}},
                     {{-20, 0.72f, -1}, {20, 0.57f, 1}, {-20, 0.42f, -1}, {20, 0.27f, 1}},
                     false, Colour{52, 44, 58}, 37});
    // Bass guitar: a solid sunburst body with two pickups, four big tuners.
    looks.push_back({"bass", TopKind::Solid, WoodKind::Maple, WoodKind::Maple, 330, 760,
                     {{0, 0}, {0.02f, 120}, {0.1f, 190}, {0.24f, 200}, {0.38f, 168}, {0.5f, 180}, {0.68f, 250},
                      {0.84f, 262}, {0.95f, 210}, {1, 0}},
                     true, HoleKind::None, 0.3f, 0, 0.72f, false, WoodKind::Rosewood, 40, 54, 4, 1, true,
                     HeadKind::Posts, WoodKind::Maple,
                     {{0, 100}, {0.1f, 108}, {0.7f, 82}, {1, 46}},
                     {{-50, 0.74f, -1}, {-50, 0.36f, -1}, {50, 0.36f, 1}, {50, 0.74f, 1}},
                     false, Colour{44, 46, 54}, 41});
    // Balalaika: the triangular spruce top, three strings.
    looks.push_back({"balalaika", TopKind::Triangle, WoodKind::Spruce, WoodKind::VarnishedMaple, 290, 720,
                     {{0, 0}, {0.015f, 38}, {0.06f, 52}, {0.92f, 318}, {0.97f, 318}, {1, 300}},
                     false, HoleKind::Small, 0.34f, 40, 0.8f, false, WoodKind::Rosewood, 28, 34, 3, 1, true,
                     HeadKind::Posts, WoodKind::VarnishedMaple,
                     {{0, 66}, {0.2f, 74}, {0.8f, 60}, {1, 32}},
                     {{-30, 0.68f, -1}, {30, 0.5f, 1}, {-30, 0.32f, -1}},
                     false, Colour{60, 50, 40}, 53});
    // Banjo: a frosted head in a chrome hoop, a tailpiece, a fifth peg.
    looks.push_back({"banjo", TopKind::Drum, WoodKind::Maple, WoodKind::VarnishedMaple, 300, 600, {}, true,
                     HoleKind::None, 0.5f, 0, 0.72f, true, WoodKind::Rosewood, 32, 40, 5, 1, true,
                     HeadKind::Posts, WoodKind::Rosewood,
                     {{0, 70}, {0.2f, 90}, {0.6f, 84}, {1, 38}},
                     {{-40, 0.7f, -1}, {-40, 0.38f, -1}, {40, 0.38f, 1}, {40, 0.7f, 1}},
                     true, Colour{40, 48, 44}, 67});
    // Mandolin: a teardrop body with an oval hole, eight strings in pairs.
    looks.push_back({"mandolin", TopKind::Acoustic, WoodKind::VarnishedSpruce, WoodKind::VarnishedMaple, 300, 600,
                     {{0, 0}, {0.04f, 80}, {0.18f, 150}, {0.42f, 216}, {0.68f, 236}, {0.87f, 206}, {0.97f, 120},
                      {1, 0}},
                     true, HoleKind::Oval, 0.36f, 62, 0.74f, true, WoodKind::Rosewood, 30, 40, 8, 2, true,
                     HeadKind::Posts, WoodKind::BlackGloss,
                     {{0, 64}, {0.1f, 96}, {0.5f, 88}, {0.85f, 60}, {1, 34}},
                     {{-40, 0.8f, -1}, {-40, 0.6f, -1}, {-40, 0.4f, -1}, {-40, 0.2f, -1},
                      {40, 0.2f, 1}, {40, 0.4f, 1}, {40, 0.6f, 1}, {40, 0.8f, 1}},
                     false, Colour{56, 40, 36}, 79});
    return looks;
}

} // namespace

// The match is exact, including case. The caller does not own the result, which stays valid until
// the program ends.
const SideLook* sideLook(const QString& word)
{
    // Built once, on the first call, and not changed afterwards, so pointers into the vector stay
    // good.
    static const std::vector<SideLook> looks = makeLooks();
    for (const SideLook& look : looks)
        if (QLatin1String(look.word) == word)
            return &look;
    // The piano has no entry, so its word ends here too; drawSidePicture() handles it before
    // asking.
    return nullptr;
}
