/*
 * Translates between chord names and the numbers that chord tables are laid out by. A name is a
 * root spelling followed directly by a type, and its index is the root's slot times 11 plus the
 * type's slot. Exact lookups serve complete names, while the recognize functions look only at the
 * beginning or the end of a name and return the text they found.
 */
#include "ChordNaming.h"

namespace QMMusic {

namespace {

constexpr int kUnknownChordIndex = 131;

// Slots follow the text order of the natural-and-flat spellings, not the
// chromatic order; chord tables are laid out by these numbers.
struct RootSpelling
{
    const char* text;
    int slot;
};

// Enharmonic spellings share a slot, such as "D #" and "E b" with 8, so these 21 texts cover slots
// 0 to 11.
const RootSpelling kRoots[] = {
    {"A", 0},    {"B", 2},    {"C", 4},    {"D", 5},    {"E", 7},    {"F", 9},    {"G", 10},
    {"A b", 1},  {"B b", 3},  {"C b", 2},  {"D b", 6},  {"E b", 8},  {"F b", 7},  {"G b", 11},
    {"A #", 3},  {"B #", 4},  {"C #", 6},  {"D #", 8},  {"E #", 9},  {"F #", 11}, {"G #", 1},
};

// A type's position is its slot, and the factor 11 in chordIndexOfName is this list's length.
// Inserting or moving an entry renumbers chords.
const char* const kTypes[] = {"", "m", "aug", "dim", "6", "m6", "7", "maj7", "m7", "9", "sus4"};

// A type that ends in a shorter one must be tried before it.
const char* const kTypeSuffixOrder[] = {"m7", "maj7", "7", "dim", "m", "aug", "sus4", "m6", "6", "9"};

} // namespace

QStringList chordRootTexts()
{
    QStringList texts;
    for (const RootSpelling& root : kRoots)
        texts << QString::fromLatin1(root.text);
    return texts;
}

QStringList chordTypeTexts()
{
    QStringList texts;
    for (const char* type : kTypes)
        texts << QString::fromLatin1(type);
    return texts;
}

// The match is exact, including case and the space before the accidental: "Bb" gives -1, "B b"
// gives 3.
int chordRootSlot(const QString& rootText)
{
    for (const RootSpelling& root : kRoots) {
        if (rootText == QLatin1String(root.text))
            return root.slot;
    }
    return -1;
}

int chordTypeSlot(const QString& typeText)
{
    const int count = int(sizeof(kTypes) / sizeof(kTypes[0]));
    for (int slot = 0; slot < count; ++slot) {
        if (typeText == QLatin1String(kTypes[slot]))
            return slot;
    }
    return -1;
}

int chordIndexOfName(const QString& name)
{
    const int typeCount = int(sizeof(kTypes) / sizeof(kTypes[0]));
    for (const RootSpelling& root : kRoots) {
        const QLatin1String rootText(root.text);
        if (!name.startsWith(rootText))
            continue;
        const QStringRef rest = name.midRef(rootText.size());
        for (int slot = 0; slot < typeCount; ++slot) {
            // The whole remainder must be a type, so a natural root cannot claim a flat chord: "A
            // bm" leaves " bm" after "A", which matches nothing, then "m" after "A b", giving 1 *
            // 11 + 1 = 12.
            if (rest == QLatin1String(kTypes[slot]))
                return root.slot * 11 + slot;
        }
    }
    return kUnknownChordIndex;
}

QString recognizeChordRoot(const QString& name)
{
    for (const char letter : {'A', 'B', 'C', 'D', 'E', 'F', 'G'}) {
        const QString natural = QString(QChar::fromLatin1(letter));
        // The natural comes last because it also begins the other two; tried first, it would turn
        // "A bm" into "A".
        const QString candidates[] = {natural + " b", natural + " #", natural};
        for (const QString& candidate : candidates) {
            if (name.startsWith(candidate))
                return candidate;
        }
    }
    return QString();
}

QString recognizeChordType(const QString& name)
{
    // "Cdim" also ends in "m", so the first match in this order decides. A name with no listed
    // ending gives an empty string.
    for (const char* type : kTypeSuffixOrder) {
        if (name.endsWith(QLatin1String(type)))
            return QString::fromLatin1(type);
    }
    return QString();
}

} // namespace QMMusic
