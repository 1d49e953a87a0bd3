#pragma once

#include "Texture.h"

#include <QString>

#include <vector>

// How each string instrument's board looks. The geometry (strings, frets,
// nut) comes from the hit table; what is here is the material and the
// furniture around it. A new instrument is a new entry in NeckLooks.cpp,
// plus drawing code only where it brings a part no other board has.

enum class StringMaterial { Steel, Bronze, Nickel, Nylon, Aluminium, Silver };

struct StringLook
{
    float gauge;  // diameter in picture pixels
    bool wound;
    StringMaterial material;
    float start;  // frame x where the string begins: its post or peg
};

enum class HeadKind {
    GuitarPosts,   // solid headstock, a chrome post on each string's line
    ViolinScroll,  // open pegbox with crosswise pegs, the scroll at the end
};

enum class BodyKind {
    AcousticTop,    // flat top with binding, soundhole and rosette
    ViolinTop,      // arched, varnished top with purfling
    TriangularTop,  // a balalaika's: straight shoulders, a plain spruce top
    DrumHead,       // a banjo's: a frosted head in a chrome tension hoop
    SolidBody,      // an electric bass's: a sunburst gloss finish
};

struct NeckLook
{
    WoodKind fingerboard;
    WoodKind headWood;
    HeadKind head;
    BodyKind body;
    WoodKind bodyWood;
    int frets;                 // fret wires after the nut; 0 for a fretless board
    float edgeMargin;          // fingerboard beyond the outer strings (frame units)
    float boardEnd;            // frame x of the fingerboard's end; 0: just past the last fret
    float bodyStart;           // frame x where the body's outline meets the neck's centre line
    float bodyRadius;          // radius of the body's shoulders (frame units); for a
                               // triangular top, frame units across per unit along
    float soundholeX;          // frame x of the soundhole's centre (AcousticTop)
    float soundholeRadius;
    Colour nut;
    bool binding;              // a light line along the fingerboard's edges
    std::vector<int> dots;     // fret spaces with a position dot
    std::vector<int> doubleDots;
    int course;                // strings per row: 2 for paired courses
    float courseGap;           // distance of a course's strings (picture pixels)
    std::vector<StringLook> strings;  // top row first
    uint32_t seed;
};

// Null for an instrument without a look.
const NeckLook* neckLook(const QString& word);
