#pragma once

#include <QString>

// The three spellings of a note that boards, staff, trainer and chord pages
// share. A note with an accidental is letter + octave digit ("G4") beside an
// int (-1 flat, 0 natural, 1 sharp); a board note is letter + octave + "#"
// for a sharp ("G4#"); a file name note is letter + "d" for a sharp + octave
// ("Gd4"). Only sharps are ever spelled: flats fold onto the note below.
//
// Every function reads characters with mid(), so empty and one-character
// notes are ordinary inputs with defined results.
namespace QMMusic {

// The file name of a note string and accidental. A value below 0 counts as
// flat, 1 or more as sharp. C flat and B sharp cross the octave; a letter
// other than an upper-case C to B keeps only letter and octave.
QString enharmonicFolding(const QString& note, int accidental);

// "G3#" gives "G3" and, through accidental, 1; "G3" gives "G3" and 0.
QString boardNoteToNote(const QString& boardNote, int* accidental = nullptr);

// "G3#" gives "Gd3". Board notes hold no flats, so nothing needs folding.
QString boardNoteToFileName(const QString& boardNote);

// The piano key of a note: 1 for A0 up to 88 for C8, one per semitone. A
// letter other than A to G counts as 0 and drops the accidental; a missing
// or non-digit octave counts as 0. Not limited to the keyboard's range.
int pianoKeyNumber(const QString& note, int accidental);

} // namespace QMMusic
