/*
 * Fills the general chord page with the guitar's chords. The constructor first builds the sample
 * paths, then runs the chord table through addChord, which turns six frets into six samples, and
 * finally shows the first chord. From then on the base page plays and displays chords from the
 * filled tables.
 */
#include "GuitarChordsMainPage.h"

#include "GuitarShop.h"
#include "ChordView.h"

namespace QMMusic {

GuitarChordsMainPage::GuitarChordsMainPage(QWidget* parent)
    : ChordsMainPage(parent)
{
    // The base constructor has already set this path. No separator is added, so the prefix must
    // carry its own.
    const QString r = resourcesPath;
    A4 = r + "guitar_440_A4.mp3";
    A5 = r + "guitar_440_A5.mp3";
    Ad4 = r + "guitar_440_Ad4.mp3";
    Ad5 = r + "guitar_440_Ad5.mp3";
    B4 = r + "guitar_440_B4.mp3";
    B5 = r + "guitar_440_B5.mp3";
    C4 = r + "guitar_440_C4.mp3";
    C5 = r + "guitar_440_C5.mp3";
    Cd4 = r + "guitar_440_Cd4.mp3";
    Cd5 = r + "guitar_440_Cd5.mp3";
    D4 = r + "guitar_440_D4.mp3";
    D5 = r + "guitar_440_D5.mp3";
    Dd4 = r + "guitar_440_Dd4.mp3";
    Dd5 = r + "guitar_440_Dd5.mp3";
    E4 = r + "guitar_440_E4.mp3";
    E5 = r + "guitar_440_E5.mp3";
    F4 = r + "guitar_440_F4.mp3";
    F5 = r + "guitar_440_F5.mp3";
    Fd4 = r + "guitar_440_Fd4.mp3";
    Fd5 = r + "guitar_440_Fd5.mp3";
    G4 = r + "guitar_440_G4.mp3";
    G5 = r + "guitar_440_G5.mp3";
    Gd4 = r + "guitar_440_Gd4.mp3";
    Gd5 = r + "guitar_440_Gd5.mp3";
    A2 = r + "guitar_440_A2.mp3";
    A3 = r + "guitar_440_A3.mp3";
    Ad2 = r + "guitar_440_Ad2.mp3";
    Ad3 = r + "guitar_440_Ad3.mp3";
    B2 = r + "guitar_440_B2.mp3";
    B3 = r + "guitar_440_B3.mp3";
    C3 = r + "guitar_440_C3.mp3";
    Cd3 = r + "guitar_440_Cd3.mp3";
    D3 = r + "guitar_440_D3.mp3";
    Dd3 = r + "guitar_440_Dd3.mp3";
    E2 = r + "guitar_440_E2.mp3";
    E3 = r + "guitar_440_E3.mp3";
    F2 = r + "guitar_440_F2.mp3";
    F3 = r + "guitar_440_F3.mp3";
    Fd2 = r + "guitar_440_Fd2.mp3";
    Fd3 = r + "guitar_440_Fd3.mp3";
    G2 = r + "guitar_440_G2.mp3";
    G3 = r + "guitar_440_G3.mp3";
    Gd2 = r + "guitar_440_Gd2.mp3";
    Gd3 = r + "guitar_440_Gd3.mp3";

    setInstrument("guitar");
    setInstrumentParameter(30);
    // The paths above must be set by now, because each chord stores the path text as it stands at
    // this moment.
    GuitarChordsMainPage::initChords();
    // Index 0 is also the initial currentChord, so playing before any choice sounds the chord on
    // show.
    chordView->setChord(0, chordFingerings.at(0), "A");
}

GuitarChordsMainPage::~GuitarChordsMainPage() = default;

void GuitarChordsMainPage::createShop()
{
    setShop(new GuitarShop(this));
    addShopActions();
}

void GuitarChordsMainPage::addChord(int index, int string1, int string2, int string3, int string4, int string5, int string6)
{
    // The samples each string reaches from its open note, fret 0 to 8.
    const QString* const strings[6][9] = {
        { &E2, &F2, &Fd2, &G2, &Gd2, &A2, &Ad2, &B2, &C3 },
        { &A2, &Ad2, &B2, &C3, &Cd3, &D3, &Dd3, &E3, &F3 },
        { &D3, &Dd3, &E3, &F3, &Fd3, &G3, &Gd3, &A3, &Ad3 },
        { &G3, &Gd3, &A3, &Ad3, &B3, &C4, &Cd4, &D4, &Dd4 },
        { &B3, &C4, &Cd4, &D4, &Dd4, &E4, &F4, &Fd4, &G4 },
        { &E4, &F4, &Fd4, &G4, &Gd4, &A4, &Ad4, &B4, &C5 },
    };
    const int frets[6] = { string1, string2, string3, string4, string5, string6 };
    // Both dimensions are deduced from the array, so its nine columns set the range of sounding
    // frets.
    setFrettedChord(index, strings, frets);
}

void GuitarChordsMainPage::initChords()
{
    struct Row
    {
        // Each row carries its own index, so row order does not matter unless an index repeats,
        // when the later row wins. A row with fewer than six frets would be filled up with 0, an
        // open string, not with -1.
        int index;
        int frets[6];
    };
    static const Row table[] = {
#include <QMMusic/GuitarChordTable.inc>
    };
    for (const Row& row : table)
        addChord(row.index, row.frets[0], row.frets[1], row.frets[2], row.frets[3], row.frets[4], row.frets[5]);
}

} // namespace QMMusic
