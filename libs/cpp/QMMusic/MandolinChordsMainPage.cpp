/*
 * Turns rows of fret numbers into playable mandolin chords. The constructor names a sample file
 * for each note, then initChords() walks the chord table and addChord() pairs each row's frets
 * with the samples its strings can reach. The first chord is shown last, once its fingering
 * exists.
 */
#include "MandolinChordsMainPage.h"

#include "MandolinShop.h"
#include "ChordView.h"

namespace QMMusic {

MandolinChordsMainPage::MandolinChordsMainPage(QWidget* parent)
    : ChordsMainPage(parent)
{
    const QString r = resourcesPath;
    // The sample paths must be set before initChords(), because addChord() hands out pointers to
    // these members.
    A3 = r + "mandolin_440_A3.mp3";
    A4 = r + "mandolin_440_A4.mp3";
    A5 = r + "mandolin_440_A5.mp3";
    Ad3 = r + "mandolin_440_Ad3.mp3";
    Ad4 = r + "mandolin_440_Ad4.mp3";
    Ad5 = r + "mandolin_440_Ad5.mp3";
    B3 = r + "mandolin_440_B3.mp3";
    B4 = r + "mandolin_440_B4.mp3";
    B5 = r + "mandolin_440_B5.mp3";
    C4 = r + "mandolin_440_C4.mp3";
    C5 = r + "mandolin_440_C5.mp3";
    C6 = r + "mandolin_440_C6.mp3";
    Cd4 = r + "mandolin_440_Cd4.mp3";
    Cd5 = r + "mandolin_440_Cd5.mp3";
    Cd6 = r + "mandolin_440_Cd6.mp3";
    D4 = r + "mandolin_440_D4.mp3";
    D5 = r + "mandolin_440_D5.mp3";
    D6 = r + "mandolin_440_D6.mp3";
    Dd4 = r + "mandolin_440_Dd4.mp3";
    Dd5 = r + "mandolin_440_Dd5.mp3";
    Dd6 = r + "mandolin_440_Dd6.mp3";
    E4 = r + "mandolin_440_E4.mp3";
    E5 = r + "mandolin_440_E5.mp3";
    E6 = r + "mandolin_440_E6.mp3";
    F4 = r + "mandolin_440_F4.mp3";
    F5 = r + "mandolin_440_F5.mp3";
    F6 = r + "mandolin_440_F6.mp3";
    Fd4 = r + "mandolin_440_Fd4.mp3";
    Fd5 = r + "mandolin_440_Fd5.mp3";
    G3 = r + "mandolin_440_G3.mp3";
    G4 = r + "mandolin_440_G4.mp3";
    G5 = r + "mandolin_440_G5.mp3";
    Gd3 = r + "mandolin_440_Gd3.mp3";
    Gd4 = r + "mandolin_440_Gd4.mp3";
    Gd5 = r + "mandolin_440_Gd5.mp3";

    setInstrument("mandolin");
    setInstrumentParameter(30);
    // The qualified name pins the call to this class's table, as virtual dispatch in a constructor
    // would anyway.
    MandolinChordsMainPage::initChords();
    // Reads entry 0, so the table has to be loaded by now.
    chordView->setChord(0, chordFingerings.at(0), "A");
}

MandolinChordsMainPage::~MandolinChordsMainPage() = default;

void MandolinChordsMainPage::createShop()
{
    setShop(new MandolinShop(this));
    addShopActions();
}

// The courses lie seven semitones apart, so fret 7 of one course shares its sample with the next
// open course: D4 is fret 7 on the G3 course and fret 0 on the D4 course. Frets 2, 2, 0, 0 stand
// for A3, E4, A4 and E5.
void MandolinChordsMainPage::addChord(int index, int string1, int string2, int string3, int string4)
{
    // The samples each string reaches from its open note, fret 0 to 8.
    const QString* const strings[4][9] = {
        { &G3, &Gd3, &A3, &Ad3, &B3, &C4, &Cd4, &D4, &Dd4 },
        { &D4, &Dd4, &E4, &F4, &Fd4, &G4, &Gd4, &A4, &Ad4 },
        { &A4, &Ad4, &B4, &C5, &Cd5, &D5, &Dd5, &E5, &F5 },
        { &E5, &F5, &Fd5, &G5, &Gd5, &A5, &Ad5, &B5, &C6 },
    };
    const int frets[4] = { string1, string2, string3, string4 };
    setFrettedChord(index, strings, frets);
}

void MandolinChordsMainPage::initChords()
{
    // The included rows fill these fields in order: the chord index, then frets from the G3 to the
    // E5 course. A chord's place comes from its index, not from its row's position.
    struct Row
    {
        int index;
        int frets[4];
    };
    static const Row table[] = {
#include <QMMusic/MandolinChordTable.inc>
    };
    for (const Row& row : table)
        addChord(row.index, row.frets[0], row.frets[1], row.frets[2], row.frets[3]);
}

} // namespace QMMusic
