/*
 * Gives the common chord page its ukulele data. The constructor sets the sample paths, names the
 * instrument, fills the chords through initChords() and addChord(), and then shows the first one;
 * the shop waits for createShop().
 */
#include "UkuleleChordsMainPage.h"

#include "UkuleleShop.h"
#include "ChordView.h"

namespace QMMusic {

UkuleleChordsMainPage::UkuleleChordsMainPage(QWidget* parent)
    : ChordsMainPage(parent)
{
    // The paths come before initChords(), since addChord() passes on pointers to these members.
    const QString r = resourcesPath;
    A4 = r + "ukulele_440_A4.mp3";
    A5 = r + "ukulele_440_A5.mp3";
    Ad4 = r + "ukulele_440_Ad4.mp3";
    Ad5 = r + "ukulele_440_Ad5.mp3";
    B4 = r + "ukulele_440_B4.mp3";
    B5 = r + "ukulele_440_B5.mp3";
    C4 = r + "ukulele_440_C4.mp3";
    C5 = r + "ukulele_440_C5.mp3";
    C6 = r + "ukulele_440_C6.mp3";
    Cd4 = r + "ukulele_440_Cd4.mp3";
    Cd5 = r + "ukulele_440_Cd5.mp3";
    Cd6 = r + "ukulele_440_Cd6.mp3";
    D4 = r + "ukulele_440_D4.mp3";
    D5 = r + "ukulele_440_D5.mp3";
    D6 = r + "ukulele_440_D6.mp3";
    Dd4 = r + "ukulele_440_Dd4.mp3";
    Dd5 = r + "ukulele_440_Dd5.mp3";
    E4 = r + "ukulele_440_E4.mp3";
    E5 = r + "ukulele_440_E5.mp3";
    F4 = r + "ukulele_440_F4.mp3";
    F5 = r + "ukulele_440_F5.mp3";
    Fd4 = r + "ukulele_440_Fd4.mp3";
    Fd5 = r + "ukulele_440_Fd5.mp3";
    G4 = r + "ukulele_440_G4.mp3";
    G5 = r + "ukulele_440_G5.mp3";
    Gd4 = r + "ukulele_440_Gd4.mp3";
    Gd5 = r + "ukulele_440_Gd5.mp3";

    setInstrument("ukulele");
    setInstrumentParameter(30);
    UkuleleChordsMainPage::initChords();
    // Reads the fingering of index 0, so the chord table has to be loaded first.
    chordView->setChord(0, chordFingerings.at(0), "A");
}

UkuleleChordsMainPage::~UkuleleChordsMainPage() = default;

void UkuleleChordsMainPage::createShop()
{
    // The shop is set before its actions are added.
    setShop(new UkuleleShop(this));
    addShopActions();
}

void UkuleleChordsMainPage::addChord(int index, int string1, int string2, int string3, int string4)
{
    // The samples each string reaches from its open note, fret 0 to 8.
    const QString* const strings[4][9] = {
        { &G4, &Gd4, &A4, &Ad4, &B4, &C5, &Cd5, &D5, &Dd5 },
        { &C4, &Cd4, &D4, &Dd4, &E4, &F4, &Fd4, &G4, &Gd4 },
        { &E4, &F4, &Fd4, &G4, &Gd4, &A4, &Ad4, &B4, &C5 },
        { &A4, &Ad4, &B4, &C5, &Cd5, &D5, &Dd5, &E5, &F5 },
    };
    // Same string order as the rows above. Frets 2, 1, 0, 0 pick A4, Cd4, E4 and A4, an A major
    // chord.
    const int frets[4] = { string1, string2, string3, string4 };
    setFrettedChord(index, strings, frets);
}

void UkuleleChordsMainPage::initChords()
{
    struct Row
    {
        int index;
        int frets[4];
    };
    // The included text is the array's initializer. Each row carries its own index, so its
    // position in the table does not decide which chord it fills.
    static const Row table[] = {
#include <QMMusic/UkuleleChordTable.inc>
    };
    for (const Row& row : table)
        addChord(row.index, row.frets[0], row.frets[1], row.frets[2], row.frets[3]);
}

} // namespace QMMusic
