// What the photograph renderer needs to know about an instrument: its
// strings in the order its chord page lists them, their thickness and
// material, the neck's size and look, and which frets the camera frames.
//
// A chord page's table lists one value per string (per course for paired
// strings) in the page's own order, and its diagram draws that order from the
// bottom line up. The photograph keeps the same order: the page's first
// string is the one nearest the player's eye, at the bottom of the picture,
// and the treble edge, over which the fingers come, is at the top.
#pragma once

#include "Raster.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace photo {

enum class SceneKind {
    FrettedNeck,  // a hand holding strings against frets
    Keyboard,     // a hand pressing keys; a scene of its own
};

enum class Material {
    PlainSteel,
    WoundSteel,   // steel or nickel wound on a steel core
    Nylon,
    WoundNylon,   // silver-plated wire wound on a nylon core
};

struct StringSpec {
    double gauge;      // diameter of each string, mm
    Material material;
    bool paired;       // a course of two strings fretted together
    int startFret;     // 0, or the fret at which a short string leaves its own nut
};

enum class InlayShape { Dot, Diamond };

struct NeckLook {
    Rgb boardDark, boardLight;          // fingerboard wood
    Rgb headstockDark, headstockLight;  // face of the headstock
    Rgb sideDark, sideLight;            // neck wood seen on the bass side
    bool binding;                       // pale edging along the fingerboard
    InlayShape inlayShape;
    std::vector<int> inlayFrets;        // fret spaces with a position marker
    std::vector<int> doubleInlayFrets;  // ... with two markers
    Rgb pegButton;                      // button of a short string's own peg
    Rgb clothDark, clothLight;          // the player's clothes, out of focus behind
};

struct FrettedSpec {
    std::vector<StringSpec> strings;  // page order
    double scaleLength;               // nut to bridge, mm
    double nutWidth;                  // fingerboard at the nut, mm
    double widthAt12;                 // fingerboard at the 12th fret, mm (full-length strings)
    double edgeMargin;                // outer string to the fingerboard's edge, mm
    double courseGap;                 // between the two strings of a paired course, mm
    // Each photograph frames the fret spaces firstFret+1 to lastFret, chosen
    // for its chord (see framing()); 0 brings the nut into view. The profile
    // gives the lowest first fret the framing may use.
    int firstFret;
    int lastFret;
    int highestFret;                  // largest fret a table may ask for
    // How slender the hand is drawn at most, against an adult's; it is
    // drawn more slender still where the strings lie closer than its
    // fingertips are wide (see Hand.h).
    double fingerSlim = 1.0;
    NeckLook look;
};

struct KeyboardSpec {
    int lowestKey;  // MIDI number of the leftmost key in view
    int keyCount;   // keys in view
};

struct InstrumentProfile {
    QString id;  // the page's instrument id, also the photographs' name prefix
    SceneKind scene;
    FrettedSpec fretted;    // for FrettedNeck
    KeyboardSpec keyboard;  // for Keyboard
    // Values per table row: strings (courses) or keys.
    int columns() const { return scene == SceneKind::Keyboard ? keyboard.keyCount : int(fretted.strings.size()); }
};

// The fret spaces a photograph frames for a chord (one value per course: a
// fret, 0 open, -1 not played): at least kFramedSpaces of them, from the
// nut (or the profile's first fret) where the chord's highest fret lies
// within them, otherwise from the fret below the chord's lowest, so that
// every fingertip lies well inside the picture.
constexpr int kFramedSpaces = 4;
void framing(const FrettedSpec& spec, const std::vector<int>& frets, int* firstFret, int* lastFret);

const InstrumentProfile* findProfile(const QString& id);
QStringList profileIds();

} // namespace photo
