#pragma once

#include <QString>
#include <QStringList>

// The chord vocabulary shared by every chord page: 21 root spellings, 11 chord
// types, and the 132 chord numbers (root slot × 11 + type slot) that index
// every instrument's chord table. Texts are plain ASCII, compared exactly and
// never translated, because stored favourites and tables rely on them.
namespace QMMusic {

// Naturals "A".."G", flats "A b".."G b", sharps "A #".."G #".
QStringList chordRootTexts();

// The type texts in type-slot order: "" (major), "m", "aug", "dim", "6",
// "m6", "7", "maj7", "m7", "9", "sus4".
QStringList chordTypeTexts();

// The slot (0..11) of a root text, or -1 for a text that is no root.
int chordRootSlot(const QString& rootText);

// The slot (0..10) of a type text, or -1 for a text that is no type.
int chordTypeSlot(const QString& typeText);

// The chord number of a whole chord name; 131 when the name is none of the
// 231 spellings (case-sensitive, no trimming).
int chordIndexOfName(const QString& name);

// The root whose text begins the name (flat and sharp tried before the
// natural of each letter), or an empty text when none does.
QString recognizeChordRoot(const QString& name);

// The type whose text ends the name (longer types before the shorter ones
// they end in), or the empty major type when none does.
QString recognizeChordType(const QString& name);

} // namespace QMMusic
