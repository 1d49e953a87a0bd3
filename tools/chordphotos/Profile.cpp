#include "Profile.h"

#include <algorithm>


namespace photo {

namespace {

constexpr double kInch = 25.4;

NeckLook rosewoodNeck()
{
    NeckLook look;
    look.boardDark = rgb8(20, 11, 7);
    look.boardLight = rgb8(80, 44, 27);
    look.headstockDark = rgb8(26, 15, 11);
    look.headstockLight = rgb8(86, 50, 32);
    look.sideDark = rgb8(104, 60, 30);
    look.sideLight = rgb8(168, 108, 58);
    look.binding = false;
    look.inlayShape = InlayShape::Dot;
    look.inlayFrets = {3, 5, 7, 9, 15, 17};
    look.doubleInlayFrets = {12};
    look.pegButton = rgb8(236, 228, 212);
    look.clothDark = rgb8(20, 23, 31);
    look.clothLight = rgb8(52, 58, 74);
    return look;
}

// A fretted instrument with the nut and its first frets in view.
InstrumentProfile fretted(const char* id, std::vector<StringSpec> strings, double scaleLength, double nutWidth,
                          double widthAt12, double edgeMargin, double courseGap, int highestFret)
{
    InstrumentProfile p;
    p.id = QLatin1String(id);
    p.scene = SceneKind::FrettedNeck;
    FrettedSpec& f = p.fretted;
    f.strings = std::move(strings);
    f.scaleLength = scaleLength;
    f.nutWidth = nutWidth;
    f.widthAt12 = widthAt12;
    f.edgeMargin = edgeMargin;
    f.courseGap = courseGap;
    f.firstFret = 0;
    f.lastFret = kFramedSpaces;
    f.highestFret = highestFret;
    f.look = rosewoodNeck();
    return p;
}

std::vector<InstrumentProfile> makeProfiles()
{
    std::vector<InstrumentProfile> all;
    const Material plain = Material::PlainSteel, wound = Material::WoundSteel, nylon = Material::Nylon;

    // Five-string banjo, light gauge, bound rosewood fingerboard with pearl
    // diamonds; the 5th string leaves its own peg at the 5th fret.
    InstrumentProfile banjo = fretted("banjo",
                                      {
                                          {0.010 * kInch, plain, false, 5},  // 5th, G4
                                          {0.023 * kInch, wound, false, 0},  // 4th, D3
                                          {0.016 * kInch, plain, false, 0},  // 3rd, G3
                                          {0.012 * kInch, plain, false, 0},  // 2nd, B3
                                          {0.010 * kInch, plain, false, 0},  // 1st, D4
                                      },
                                      26.25 * kInch, 1.25 * kInch, 1.40 * kInch, 3.6, 0, 6);
    banjo.fretted.look.binding = true;
    banjo.fretted.look.inlayShape = InlayShape::Diamond;
    banjo.fretted.look.inlayFrets = {3, 5, 7, 10, 15, 17};
    all.push_back(banjo);

    // The instruments below are described so that their pages can have
    // photographs by adding a chord table; their looks are first drafts.
    // Steel-string guitar, light gauge.
    InstrumentProfile guitar = fretted("guitar",
                                       {{0.053 * kInch, wound, false, 0}, {0.042 * kInch, wound, false, 0},
                                        {0.032 * kInch, wound, false, 0}, {0.024 * kInch, wound, false, 0},
                                        {0.016 * kInch, plain, false, 0}, {0.012 * kInch, plain, false, 0}},
                                       25.4 * kInch, 43, 53, 3.3, 0, 9);
    all.push_back(guitar);
    // Prima balalaika: two nylon strings in unison and a steel one.
    InstrumentProfile balalaika = fretted("balalaika",
                                          {{0.60, nylon, false, 0}, {0.60, nylon, false, 0}, {0.28, plain, false, 0}},
                                          435, 27, 33, 4.5, 0, 9);
    balalaika.fretted.look.inlayFrets = {5, 7, 10};
    all.push_back(balalaika);
    // Mandolin: four paired courses.
    InstrumentProfile mandolin = fretted("mandolin",
                                         {{0.040 * kInch, wound, true, 0}, {0.026 * kInch, wound, true, 0},
                                          {0.015 * kInch, plain, true, 0}, {0.011 * kInch, plain, true, 0}},
                                         13.875 * kInch, 28.5, 34, 2.6, 3.0, 8);
    mandolin.fretted.look.binding = true;
    all.push_back(mandolin);
    // Soprano ukulele, nylon strings, re-entrant: the page's first string (G4)
    // lies nearest the eye like any first string.
    InstrumentProfile ukulele = fretted("ukulele", {{0.66, nylon, false, 0}, {0.84, nylon, false, 0}, {0.76, nylon, false, 0}, {0.61, nylon, false, 0}},
                          346, 35, 42, 4.0, 0, 8);
    all.push_back(ukulele);
    // Four-string electric bass, roundwound, open positions ...
    InstrumentProfile bass = fretted("bass",
                                           {{0.105 * kInch, wound, false, 0}, {0.085 * kInch, wound, false, 0},
                                            {0.065 * kInch, wound, false, 0}, {0.045 * kInch, wound, false, 0}},
                                           34 * kInch, 38, 53, 4.5, 0, 8);
    all.push_back(bass);
    // ... and in higher positions, framed from fret 5 up, the nut never in
    // view, as the page's diagram draws them; open strings still show as
    // free strings.
    InstrumentProfile bass2 = bass;
    bass2.id = QStringLiteral("bass2");
    bass2.fretted.firstFret = 4;
    bass2.fretted.highestFret = 13;
    all.push_back(bass2);

    // Piano: a hand pressing keys within one octave; the chord's keys are
    // folded into the twelve pitch classes its photograph is named by.
    InstrumentProfile piano;
    piano.id = QStringLiteral("piano");
    piano.scene = SceneKind::Keyboard;
    piano.keyboard.lowestKey = 48;  // C3
    piano.keyboard.keyCount = 24;
    all.push_back(piano);
    return all;
}

const std::vector<InstrumentProfile>& profiles()
{
    static const std::vector<InstrumentProfile> all = makeProfiles();
    return all;
}

} // namespace

void framing(const FrettedSpec& spec, const std::vector<int>& frets, int* firstFret, int* lastFret)
{
    int low = 0, high = 0;
    for (int f : frets)
        if (f > 0) {
            low = low == 0 ? f : std::min(low, f);
            high = std::max(high, f);
        }
    if (high <= spec.firstFret + kFramedSpaces) {
        *firstFret = spec.firstFret;
    } else {
        *firstFret = std::max(spec.firstFret, low - 1);
    }
    *lastFret = std::max(high, *firstFret + kFramedSpaces);
}

const InstrumentProfile* findProfile(const QString& id)
{
    for (const InstrumentProfile& p : profiles())
        if (p.id == id)
            return &p;
    return nullptr;
}

QStringList profileIds()
{
    QStringList ids;
    for (const InstrumentProfile& p : profiles())
        ids << p.id;
    return ids;
}

} // namespace photo
