/*
 * Holds the looks of seven instruments as plain data and hands them out by name. One function per
 * instrument fills a NeckLook, and neckLook() collects the results in a table. The drawing code
 * combines a look with the hit table's points: x positions and the edge margin are frame units,
 * doubled into picture pixels, while gauges and course gaps are pixels already. The number of
 * string rows must equal the highest string number in the points, or no picture is drawn.
 */
#include "NeckLooks.h"

#include <map>

namespace {

NeckLook violin()
{
    // The numbers, flags and enums of a NeckLook have no defaults, so each function must set them
    // all, even to 0. The dot lists start empty and stay so here.
    NeckLook look;
    look.fingerboard = WoodKind::Ebony;
    look.headWood = WoodKind::VarnishedMaple;
    // With this head the strings' start values place crosswise pegs: 150 is picture x 300. Peg
    // heads stand out upwards for the first and third rows, downwards for the others.
    look.head = HeadKind::ViolinScroll;
    look.body = BodyKind::ViolinTop;
    look.bodyWood = WoodKind::VarnishedSpruce;
    look.frets = 0;
    look.edgeMargin = 6.5f;
    // A fretless board has no last wire to end at, so its end is given: 726 is picture x 1452.
    look.boardEnd = 726;
    look.bodyStart = 548;
    look.bodyRadius = 230;
    look.soundholeX = 0;
    look.soundholeRadius = 0;
    look.nut = {38, 30, 26};
    look.binding = false;
    look.course = 1;
    look.courseGap = 0;
    // E steel, A and D aluminium wound, G silver wound; their ends in the
    // pegbox, the pegs alternating from the scroll towards the nut.
    look.strings = {
        {2.0f, false, StringMaterial::Steel, 150},
        {2.6f, true, StringMaterial::Aluminium, 96},
        {3.0f, true, StringMaterial::Nickel, 122},
        {3.4f, true, StringMaterial::Silver, 68},
    };
    look.seed = 17;
    return look;
}

NeckLook guitar()
{
    NeckLook look;
    look.fingerboard = WoodKind::Rosewood;
    look.headWood = WoodKind::BlackGloss;
    look.head = HeadKind::GuitarPosts;
    look.body = BodyKind::AcousticTop;
    look.bodyWood = WoodKind::Spruce;
    look.frets = 22;
    look.edgeMargin = 7.0f;
    // 0 lets buildNeck() end the board 12 pixels past the last fret wire it could place.
    look.boardEnd = 0;
    look.bodyStart = 598;
    look.bodyRadius = 150;
    // Picture x 1732 with a radius of 156 pixels: the hole begins at 1576 and its 28-pixel rosette
    // at 1548, so only the left rim fits into the 1600-pixel width.
    look.soundholeX = 866;
    look.soundholeRadius = 78;
    look.nut = {236, 228, 204};
    look.binding = true;
    look.dots = {3, 5, 7, 9, 15, 17, 19, 21};
    look.doubleDots = {12};
    look.course = 1;
    look.courseGap = 0;
    // Plain steel trebles, bronze-wound basses; posts staggered three and three.
    look.strings = {
        {1.9f, false, StringMaterial::Steel, 80},
        {2.3f, false, StringMaterial::Steel, 60},
        {2.9f, true, StringMaterial::Bronze, 40},
        {3.4f, true, StringMaterial::Bronze, 40},
        {4.0f, true, StringMaterial::Bronze, 60},
        {4.6f, true, StringMaterial::Bronze, 80},
    };
    look.seed = 29;
    return look;
}

NeckLook ukulele()
{
    NeckLook look;
    look.fingerboard = WoodKind::Rosewood;
    look.headWood = WoodKind::Maple;
    look.head = HeadKind::GuitarPosts;
    look.body = BodyKind::AcousticTop;
    look.bodyWood = WoodKind::Maple;
    look.frets = 15;
    look.edgeMargin = 9.0f;
    look.boardEnd = 0;
    look.bodyStart = 688;
    look.bodyRadius = 120;
    look.soundholeX = 800;
    look.soundholeRadius = 44;
    look.nut = {236, 228, 204};
    look.binding = false;
    // A dot sits midway between its fret's wire and the one before. Space 15 is the last here, so
    // with fewer frets its dot would silently go undrawn.
    look.dots = {3, 5, 7, 10, 15};
    look.doubleDots = {12};
    look.course = 1;
    look.courseGap = 0;
    // Four plain nylon strings of about the same weight, the re-entrant G
    // (the bottom row) as thin as the A.
    look.strings = {
        {2.4f, false, StringMaterial::Nylon, 50},
        {2.9f, false, StringMaterial::Nylon, 30},
        {3.3f, false, StringMaterial::Nylon, 30},
        {2.6f, false, StringMaterial::Nylon, 50},
    };
    look.seed = 41;
    return look;
}

NeckLook mandolin()
{
    NeckLook look;
    look.fingerboard = WoodKind::Rosewood;
    look.headWood = WoodKind::BlackGloss;
    look.head = HeadKind::GuitarPosts;
    look.body = BodyKind::AcousticTop;
    look.bodyWood = WoodKind::VarnishedSpruce;
    look.frets = 17;
    look.edgeMargin = 8.0f;
    look.boardEnd = 0;
    look.bodyStart = 712;
    look.bodyRadius = 110;
    look.soundholeX = 806;
    look.soundholeRadius = 40;
    look.nut = {236, 228, 204};
    look.binding = true;
    look.dots = {5, 7, 10, 15};
    look.doubleDots = {12};
    // Each strings entry now stands for a pair. The offsets are -0.5 and +0.5 times the gap, so
    // 4.4 puts the two strings 2.2 pixels above and below the row's line.
    look.course = 2;
    look.courseGap = 4.4f;
    // Paired steel courses, the lower two wound in bronze.
    look.strings = {
        {1.4f, false, StringMaterial::Steel, 150},
        {1.7f, false, StringMaterial::Steel, 110},
        {2.2f, true, StringMaterial::Bronze, 110},
        {2.7f, true, StringMaterial::Bronze, 150},
    };
    look.seed = 53;
    return look;
}

NeckLook balalaika()
{
    NeckLook look;
    look.fingerboard = WoodKind::Rosewood;
    look.headWood = WoodKind::VarnishedMaple;
    look.head = HeadKind::GuitarPosts;
    look.body = BodyKind::TriangularTop;
    look.bodyWood = WoodKind::Spruce;
    look.frets = 19;
    look.edgeMargin = 9.0f;
    look.boardEnd = 0;
    look.bodyStart = 730;
    // A slope, not a radius, and a divisor that must not be 0: 160 pixels off the centre line the
    // body's edge lies 160 / 1.6 = 100 pixels further along.
    look.bodyRadius = 1.6f;
    look.soundholeX = 900;
    look.soundholeRadius = 30;
    look.nut = {236, 228, 204};
    look.binding = false;
    look.dots = {5, 7, 10, 17};
    look.doubleDots = {12};
    look.course = 1;
    look.courseGap = 0;
    // Metal A, nylon E strings.
    look.strings = {
        {1.8f, false, StringMaterial::Steel, 90},
        {3.0f, false, StringMaterial::Nylon, 60},
        {3.0f, false, StringMaterial::Nylon, 90},
    };
    look.seed = 67;
    return look;
}

// The short string must stay the last row, because buildNeck() takes the neck's widening from the
// last entry. Its start of 288 is picture x 576; lying beyond the nut, it gets a tuner from
// drawShortStringPegs() and is skipped by drawPosts().
NeckLook banjo()
{
    NeckLook look;
    look.fingerboard = WoodKind::Ebony;
    look.headWood = WoodKind::VarnishedMaple;
    look.head = HeadKind::GuitarPosts;
    look.body = BodyKind::DrumHead;
    look.bodyWood = WoodKind::Maple;
    look.frets = 22;
    look.edgeMargin = 7.0f;
    look.boardEnd = 0;
    look.bodyStart = 762;
    look.bodyRadius = 200;
    look.soundholeX = 0;
    look.soundholeRadius = 0;
    look.nut = {236, 228, 204};
    look.binding = true;
    look.dots = {5, 7, 10, 15, 17, 19};
    look.doubleDots = {12};
    look.course = 1;
    look.courseGap = 0;
    // Light steel strings, only the fourth wound; the short fifth begins
    // at its own peg beside the fifth fret.
    look.strings = {
        {1.5f, false, StringMaterial::Steel, 40},
        {1.7f, false, StringMaterial::Steel, 25},
        {1.9f, false, StringMaterial::Steel, 25},
        {2.4f, true, StringMaterial::Nickel, 40},
        {1.5f, false, StringMaterial::Steel, 288},
    };
    look.seed = 71;
    return look;
}

NeckLook bass()
{
    NeckLook look;
    look.fingerboard = WoodKind::Rosewood;
    look.headWood = WoodKind::BlackGloss;
    look.head = HeadKind::GuitarPosts;
    look.body = BodyKind::SolidBody;
    // Only this wood's brightness shows: the sunburst sets the colour and is scaled by the
    // luminance.
    look.bodyWood = WoodKind::Maple;
    look.frets = 20;
    look.edgeMargin = 8.0f;
    look.boardEnd = 0;
    look.bodyStart = 764;
    look.bodyRadius = 160;
    look.soundholeX = 0;
    look.soundholeRadius = 0;
    look.nut = {236, 228, 204};
    look.binding = false;
    look.dots = {3, 5, 7, 9, 15, 17, 19};
    look.doubleDots = {12};
    look.course = 1;
    look.courseGap = 0;
    // Heavy round-wound nickel strings.
    look.strings = {
        {3.4f, true, StringMaterial::Nickel, 40},
        {4.2f, true, StringMaterial::Nickel, 25},
        {5.0f, true, StringMaterial::Nickel, 25},
        {5.8f, true, StringMaterial::Nickel, 40},
    };
    look.seed = 83;
    return look;
}

} // namespace

const NeckLook* neckLook(const QString& word)
{
    // Built once, on the first call, and not changed afterwards, so returned pointers stay valid
    // until the program's statics are destroyed. Callers must not delete them.
    static const std::map<QString, NeckLook> looks = {
        {"Violin", violin()},
        {"Guitar", guitar()},
        {"Ukulele", ukulele()},
        {"Mandolin", mandolin()},
        {"Balalaika", balalaika()},
        {"Banjo", banjo()},
        {"Bass", bass()},
    };
    // The match is exact and case-sensitive: "violin" finds nothing and gives null.
    const auto it = looks.find(word);
    return it == looks.end() ? nullptr : &it->second;
}
