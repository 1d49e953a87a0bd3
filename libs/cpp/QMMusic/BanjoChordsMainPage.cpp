/*
 * Sets up the banjo's chord page: the constructor names the note samples, then loads the chord
 * table row by row through addChord() and shows the first chord.
 */
#include "BanjoChordsMainPage.h"

#include "BanjoShop.h"
#include "ChordView.h"

namespace QMMusic {

BanjoChordsMainPage::BanjoChordsMainPage(QWidget* parent)
    : ChordsMainPage(parent)
{
    const QString r = resourcesPath;
    A4 = r + "banjo_440_A4.mp3";
    A5 = r + "banjo_440_A5.mp3";
    Ad4 = r + "banjo_440_Ad4.mp3";
    Ad5 = r + "banjo_440_Ad5.mp3";
    B4 = r + "banjo_440_B4.mp3";
    B5 = r + "banjo_440_B5.mp3";
    C4 = r + "banjo_440_C4.mp3";
    C5 = r + "banjo_440_C5.mp3";
    C6 = r + "banjo_440_C6.mp3";
    Cd4 = r + "banjo_440_Cd4.mp3";
    Cd5 = r + "banjo_440_Cd5.mp3";
    Cd6 = r + "banjo_440_Cd6.mp3";
    D4 = r + "banjo_440_D4.mp3";
    D5 = r + "banjo_440_D5.mp3";
    Dd4 = r + "banjo_440_Dd4.mp3";
    Dd5 = r + "banjo_440_Dd5.mp3";
    E4 = r + "banjo_440_E4.mp3";
    E5 = r + "banjo_440_E5.mp3";
    F4 = r + "banjo_440_F4.mp3";
    F5 = r + "banjo_440_F5.mp3";
    Fd4 = r + "banjo_440_Fd4.mp3";
    Fd5 = r + "banjo_440_Fd5.mp3";
    G4 = r + "banjo_440_G4.mp3";
    G5 = r + "banjo_440_G5.mp3";
    Gd4 = r + "banjo_440_Gd4.mp3";
    Gd5 = r + "banjo_440_Gd5.mp3";
    A3 = r + "banjo_440_A3.mp3";
    Ad3 = r + "banjo_440_Ad3.mp3";
    B3 = r + "banjo_440_B3.mp3";
    Cd3 = r + "banjo_440_Cd3.mp3";
    D3 = r + "banjo_440_D3.mp3";
    Dd3 = r + "banjo_440_Dd3.mp3";
    E3 = r + "banjo_440_E3.mp3";
    F3 = r + "banjo_440_F3.mp3";
    Fd3 = r + "banjo_440_Fd3.mp3";
    G3 = r + "banjo_440_G3.mp3";
    Gd3 = r + "banjo_440_Gd3.mp3";

    setInstrument("banjo");
    setInstrumentParameter(30);
    // Comes after the sample paths, whose addresses addChord() passes on, and before the first
    // chord is read from the loaded table.
    initChords();
    chordView->setChord(0, chordFingerings.at(0), "A");
}

BanjoChordsMainPage::~BanjoChordsMainPage() = default;

void BanjoChordsMainPage::createShop()
{
    // The page becomes the shop's parent. The shop is set before its actions are added.
    setShop(new BanjoShop(this));
    addShopActions();
}

// Each row starts at its string's open note and rises a semitone a column, so the short fifth
// string counts frets from its own G4. Frets 0, 2, 0, 1, 2 give G4, E3, G3, C4 and E4, a C major
// chord. The pointers lead to this page's own members, so the array cannot be made static.
void BanjoChordsMainPage::addChord(int index, int fifth, int fourth, int third, int second, int first)
{
    // The samples each string reaches from its open note, fret 0 to 11.
    const QString* const strings[5][12] = {
        { &G4, &Gd4, &A4, &Ad4, &B4, &C5, &Cd5, &D5, &Dd5, &E5, &F5, &Fd5 },
        { &D3, &Dd3, &E3, &F3, &Fd3, &G3, &Gd3, &A3, &Ad3, &B3, &C4, &Cd4 },
        { &G3, &Gd3, &A3, &Ad3, &B3, &C4, &Cd4, &D4, &Dd4, &E4, &F4, &Fd4 },
        { &B3, &C4, &Cd4, &D4, &Dd4, &E4, &F4, &Fd4, &G4, &Gd4, &A4, &Ad4 },
        { &D4, &Dd4, &E4, &F4, &Fd4, &G4, &Gd4, &A4, &Ad4, &B4, &C5, &Cd5 },
    };
    // Must keep the order of the rows above, or frets would be looked up on the wrong string.
    const int frets[5] = { fifth, fourth, third, second, first };
    setFrettedChord(index, strings, frets);
}

void BanjoChordsMainPage::initChords()
{
    struct Row
    {
        int index;
        int frets[5];
    };
    // Each included row must follow the layout of Row, the index before its five frets.
    static const Row table[] = {
#include <QMMusic/BanjoChordTable.inc>
    };
    for (const Row& row : table)
        addChord(row.index, row.frets[0], row.frets[1], row.frets[2], row.frets[3], row.frets[4]);
}

} // namespace QMMusic
