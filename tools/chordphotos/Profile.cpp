#include "Profile.h"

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

std::vector<InstrumentProfile> makeProfiles()
{
    std::vector<InstrumentProfile> all;

    // Five-string banjo, light gauge, bound rosewood fingerboard with pearl
    // diamonds; the 5th string leaves its own peg at the 5th fret.
    {
        InstrumentProfile p;
        p.id = QStringLiteral("banjo");
        p.scene = SceneKind::FrettedNeck;
        FrettedSpec& f = p.fretted;
        f.strings = {
            {0.010 * kInch, Material::PlainSteel, false, 5},  // 5th, G4
            {0.023 * kInch, Material::WoundSteel, false, 0},  // 4th, D3
            {0.016 * kInch, Material::PlainSteel, false, 0},  // 3rd, G3
            {0.012 * kInch, Material::PlainSteel, false, 0},  // 2nd, B3
            {0.010 * kInch, Material::PlainSteel, false, 0},  // 1st, D4
        };
        f.scaleLength = 26.25 * kInch;
        f.nutWidth = 1.25 * kInch;
        f.widthAt12 = 1.40 * kInch;
        f.edgeMargin = 3.6;
        f.courseGap = 0;
        f.firstFret = 0;
        f.lastFret = 6;
        f.highestFret = 6;
        f.look = rosewoodNeck();
        f.look.binding = true;
        f.look.inlayShape = InlayShape::Diamond;
        f.look.inlayFrets = {3, 5, 7, 10, 15, 17};
        f.look.doubleInlayFrets = {12};
        all.push_back(p);
    }

    // The instruments below are described so that their pages can have
    // photographs by adding a chord table; their looks are first drafts.

    // Steel-string guitar, light gauge.
    {
        InstrumentProfile p;
        p.id = QStringLiteral("guitar");
        p.scene = SceneKind::FrettedNeck;
        FrettedSpec& f = p.fretted;
        f.strings = {
            {0.053 * kInch, Material::WoundSteel, false, 0}, {0.042 * kInch, Material::WoundSteel, false, 0},
            {0.032 * kInch, Material::WoundSteel, false, 0}, {0.024 * kInch, Material::WoundSteel, false, 0},
            {0.016 * kInch, Material::PlainSteel, false, 0}, {0.012 * kInch, Material::PlainSteel, false, 0},
        };
        f.scaleLength = 25.4 * kInch;
        f.nutWidth = 43;
        f.widthAt12 = 53;
        f.edgeMargin = 3.3;
        f.courseGap = 0;
        f.firstFret = 0;
        f.lastFret = 7;
        f.highestFret = 9;
        f.look = rosewoodNeck();
        all.push_back(p);
    }

    // Prima balalaika: two nylon strings in unison and a steel one.
    {
        InstrumentProfile p;
        p.id = QStringLiteral("balalaika");
        p.scene = SceneKind::FrettedNeck;
        FrettedSpec& f = p.fretted;
        f.strings = {
            {0.60, Material::Nylon, false, 0},
            {0.60, Material::Nylon, false, 0},
            {0.28, Material::PlainSteel, false, 0},
        };
        f.scaleLength = 435;
        f.nutWidth = 27;
        f.widthAt12 = 33;
        f.edgeMargin = 4.5;
        f.courseGap = 0;
        f.firstFret = 0;
        f.lastFret = 7;
        f.highestFret = 9;
        f.look = rosewoodNeck();
        f.look.inlayFrets = {5, 7, 10};
        f.look.doubleInlayFrets = {12};
        all.push_back(p);
    }

    // Mandolin: four paired courses.
    {
        InstrumentProfile p;
        p.id = QStringLiteral("mandolin");
        p.scene = SceneKind::FrettedNeck;
        FrettedSpec& f = p.fretted;
        f.strings = {
            {0.040 * kInch, Material::WoundSteel, true, 0}, {0.026 * kInch, Material::WoundSteel, true, 0},
            {0.015 * kInch, Material::PlainSteel, true, 0}, {0.011 * kInch, Material::PlainSteel, true, 0},
        };
        f.scaleLength = 13.875 * kInch;
        f.nutWidth = 28.5;
        f.widthAt12 = 34;
        f.edgeMargin = 2.6;
        f.courseGap = 3.0;
        f.firstFret = 0;
        f.lastFret = 7;
        f.highestFret = 8;
        f.look = rosewoodNeck();
        f.look.binding = true;
        all.push_back(p);
    }

    // Soprano ukulele, nylon strings, re-entrant: the page's first string (G4)
    // lies nearest the eye like any first string.
    {
        InstrumentProfile p;
        p.id = QStringLiteral("ukulele");
        p.scene = SceneKind::FrettedNeck;
        FrettedSpec& f = p.fretted;
        f.strings = {
            {0.66, Material::Nylon, false, 0}, {0.84, Material::Nylon, false, 0},
            {0.76, Material::Nylon, false, 0}, {0.61, Material::Nylon, false, 0},
        };
        f.scaleLength = 346;
        f.nutWidth = 35;
        f.widthAt12 = 42;
        f.edgeMargin = 4.0;
        f.courseGap = 0;
        f.firstFret = 0;
        f.lastFret = 7;
        f.highestFret = 8;
        f.look = rosewoodNeck();
        all.push_back(p);
    }

    // Four-string electric bass, roundwound, open positions.
    InstrumentProfile bass;
    bass.id = QStringLiteral("bass");
    bass.scene = SceneKind::FrettedNeck;
    {
        FrettedSpec& f = bass.fretted;
        f.strings = {
            {0.105 * kInch, Material::WoundSteel, false, 0}, {0.085 * kInch, Material::WoundSteel, false, 0},
            {0.065 * kInch, Material::WoundSteel, false, 0}, {0.045 * kInch, Material::WoundSteel, false, 0},
        };
        f.scaleLength = 34 * kInch;
        f.nutWidth = 38;
        f.widthAt12 = 53;
        f.edgeMargin = 4.5;
        f.courseGap = 0;
        f.firstFret = 0;
        f.lastFret = 7;
        f.highestFret = 8;
        f.look = rosewoodNeck();
    }
    all.push_back(bass);

    // The same bass framed on frets 5 to 12, the nut out of view; open strings
    // still show as free strings.
    {
        InstrumentProfile p = bass;
        p.id = QStringLiteral("bass2");
        p.fretted.firstFret = 4;
        p.fretted.lastFret = 12;
        p.fretted.highestFret = 13;
        all.push_back(p);
    }

    // Piano: a hand pressing keys within one octave; the chord's keys are
    // folded into the twelve pitch classes its photograph is named by.
    {
        InstrumentProfile p;
        p.id = QStringLiteral("piano");
        p.scene = SceneKind::Keyboard;
        p.keyboard.lowestKey = 48;  // C3
        p.keyboard.keyCount = 24;
        all.push_back(p);
    }
    return all;
}

const std::vector<InstrumentProfile>& profiles()
{
    static const std::vector<InstrumentProfile> all = makeProfiles();
    return all;
}

} // namespace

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
