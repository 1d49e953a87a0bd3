/*
 * Plays and shows bass chords from a table of fingerings. The constructor first builds the sample
 * paths, then reads the chord table, where addChord() turns the four frets of a row into samples,
 * and last shows chord 0. The shop is added separately by createShop().
 */
#include "BassChordsMainPage2.h"

#include "BassShop.h"
#include "ChordView.h"

namespace QMMusic {

BassChordsMainPage2::BassChordsMainPage2(QWidget* parent)
    : ChordsMainPage(parent)
{
    // These paths come before initChords(), because addChord() hands on pointers to these members.
    // A "d" after the letter stands for a sharp.
    const QString r = resourcesPath;
    A1 = r + "bass_440_A1.mp3";
    A2 = r + "bass_440_A2.mp3";
    A3 = r + "bass_440_A3.mp3";
    Ad1 = r + "bass_440_Ad1.mp3";
    Ad2 = r + "bass_440_Ad2.mp3";
    Ad3 = r + "bass_440_Ad3.mp3";
    B0 = r + "bass_440_B0.mp3";
    B1 = r + "bass_440_B1.mp3";
    B2 = r + "bass_440_B2.mp3";
    B3 = r + "bass_440_B3.mp3";
    C1 = r + "bass_440_C1.mp3";
    C2 = r + "bass_440_C2.mp3";
    C3 = r + "bass_440_C3.mp3";
    C4 = r + "bass_440_C4.mp3";
    Cd1 = r + "bass_440_Cd1.mp3";
    Cd2 = r + "bass_440_Cd2.mp3";
    Cd3 = r + "bass_440_Cd3.mp3";
    Cd4 = r + "bass_440_Cd4.mp3";
    D1 = r + "bass_440_D1.mp3";
    D2 = r + "bass_440_D2.mp3";
    D3 = r + "bass_440_D3.mp3";
    D4 = r + "bass_440_D4.mp3";
    Dd1 = r + "bass_440_Dd1.mp3";
    Dd2 = r + "bass_440_Dd2.mp3";
    Dd3 = r + "bass_440_Dd3.mp3";
    Dd4 = r + "bass_440_Dd4.mp3";
    E1 = r + "bass_440_E1.mp3";
    E2 = r + "bass_440_E2.mp3";
    E3 = r + "bass_440_E3.mp3";
    F1 = r + "bass_440_F1.mp3";
    F2 = r + "bass_440_F2.mp3";
    F3 = r + "bass_440_F3.mp3";
    Fd1 = r + "bass_440_Fd1.mp3";
    Fd2 = r + "bass_440_Fd2.mp3";
    Fd3 = r + "bass_440_Fd3.mp3";
    G1 = r + "bass_440_G1.mp3";
    G2 = r + "bass_440_G2.mp3";
    G3 = r + "bass_440_G3.mp3";
    Gd1 = r + "bass_440_Gd1.mp3";
    Gd2 = r + "bass_440_Gd2.mp3";
    Gd3 = r + "bass_440_Gd3.mp3";

    setInstrument("bass2");
    setInstrumentParameter(50);
    // The class is named because a virtual call in a constructor would not reach a deriving class
    // anyway.
    BassChordsMainPage2::initChords();
    // Reads fingering 0, so it must follow initChords().
    chordView->setChord(0, chordFingerings.at(0), "A");
}

BassChordsMainPage2::~BassChordsMainPage2() = default;

void BassChordsMainPage2::createShop()
{
    setShop(new BassShop(this));
    addShopActions();
}

// The row is the string and the column the fret: frets 3, 0, 0, 0 give G1, A1, D2, G2.
// Neighbouring strings lie five frets apart, so fret 5 of the first string is A1, the open note of
// the second.
void BassChordsMainPage2::addChord(int index, int string1, int string2, int string3, int string4)
{
    // The samples each string reaches from its open note, fret 0 to 13.
    const QString* const strings[4][14] = {
        { &E1, &F1, &Fd1, &G1, &Gd1, &A1, &Ad1, &B1, &C2, &Cd2, &D2, &Dd2, &E2, &F2 },
        { &A1, &Ad1, &B1, &C2, &Cd2, &D2, &Dd2, &E2, &F2, &Fd2, &G2, &Gd2, &A2, &Ad2 },
        { &D2, &Dd2, &E2, &F2, &Fd2, &G2, &Gd2, &A2, &Ad2, &B2, &C3, &Cd3, &D3, &Dd3 },
        { &G2, &Gd2, &A2, &Ad2, &B2, &C3, &Cd3, &D3, &Dd3, &E3, &F3, &Fd3, &G3, &Gd3 },
    };
    const int frets[4] = { string1, string2, string3, string4 };
    setFrettedChord(index, strings, frets);
}

void BassChordsMainPage2::initChords()
{
    struct Row
    {
        int index;
        int frets[4];
    };
    // Each included row is a chord index followed by its frets from the E1 string to the G2
    // string.
    static const Row table[] = {
#include <QMMusic/Bass2ChordTable.inc>
    };
    for (const Row& row : table)
        addChord(row.index, row.frets[0], row.frets[1], row.frets[2], row.frets[3]);
}

} // namespace QMMusic
