/*
 * Slices notes at fixed places, the letter at character 0 and the octave digit at character 1, and
 * rebuilds them in another spelling or as a piano key number. The functions keep no state beyond
 * constant tables, so they can be called in any order.
 */
#include "NoteNames.h"

namespace QMMusic {

namespace {

int octaveNumber(const QString& octave)
{
    // toInt() gives 0 for an empty or non-digit octave, as wanted.
    return octave.toInt();
}

} // namespace

QString enharmonicFolding(const QString& note, int accidental)
{
    const QString letter = note.mid(0, 1);
    const QString octave = note.mid(1, 1);
    const bool flat = accidental < 0;
    const bool sharp = accidental >= 1;

    struct Fold
    {
        const char* letter;
        const char* flat;   // null: crosses into the octave below
        const char* sharp;  // null: crosses into the octave above
    };
    static const Fold folds[] = {
        {"C", nullptr, "Cd"}, {"D", "Cd", "Dd"}, {"E", "Dd", "F"}, {"F", "E", "Fd"},
        {"G", "Fd", "Gd"},    {"A", "Gd", "Ad"}, {"B", "Ad", nullptr},
    };
    for (const Fold& fold : folds) {
        if (letter != QLatin1String(fold.letter))
            continue;
        // C4 flat gives B3 and B3 sharp gives C4. The new octave is computed as a number, so it
        // may leave the single digit: C0 flat gives "B-1".
        if (flat)
            return fold.flat ? QLatin1String(fold.flat) + octave
                             : QStringLiteral("B") + QString::number(octaveNumber(octave) - 1);
        if (sharp)
            return fold.sharp ? QLatin1String(fold.sharp) + octave
                              : QStringLiteral("C") + QString::number(octaveNumber(octave) + 1);
        return letter + octave;
    }
    return letter + octave;
}

QString boardNoteToNote(const QString& boardNote, int* accidental)
{
    if (accidental)
        *accidental = boardNote.endsWith(QLatin1Char('#')) ? 1 : 0;
    return boardNote.mid(0, 2);
}

QString boardNoteToFileName(const QString& boardNote)
{
    const bool sharp = boardNote.endsWith(QLatin1Char('#'));
    return boardNote.mid(0, 1) + (sharp ? QStringLiteral("d") : QString()) + boardNote.mid(1, 1);
}

int pianoKeyNumber(const QString& note, int accidental)
{
    // Octave digits change at C, so A and B take the high bases: B0 is 15 - 12 = 3 and C1 is 4 +
    // 12 - 12 = 4.
    static const QString letters = QStringLiteral("ABCDEFG");
    static const int bases[] = {13, 15, 4, 6, 8, 9, 11};
    const QString letter = note.mid(0, 1);
    const int octave = octaveNumber(note.mid(1, 1));
    // indexOf() finds an empty string at 0, which would turn an empty note into an A.
    const int index = letter.isEmpty() ? -1 : letters.indexOf(letter);
    if (index < 0)
        return 12 * octave - 12;
    return bases[index] + accidental + 12 * octave - 12;
}

} // namespace QMMusic
