/*
 * Sets up the balalaika's chord page: the constructor names the note samples, then loads the chord
 * table row by row through addChord() and shows the first chord.
 */
#include "BalalaikaChordsMainPage.h"

#include "BalalaikaShop.h"
#include "ChordView.h"

namespace QMMusic {

BalalaikaChordsMainPage::BalalaikaChordsMainPage(QWidget* parent)
    : ChordsMainPage(parent)
{
    const QString r = resourcesPath;
    E4 = r + "balalaika_440_E4.mp3";
    F4 = r + "balalaika_440_F4.mp3";
    Fd4 = r + "balalaika_440_Fd4.mp3";
    G4 = r + "balalaika_440_G4.mp3";
    Gd4 = r + "balalaika_440_Gd4.mp3";
    A4 = r + "balalaika_440_A4.mp3";
    Ad4 = r + "balalaika_440_Ad4.mp3";
    B4 = r + "balalaika_440_B4.mp3";
    C5 = r + "balalaika_440_C5.mp3";
    Cd5 = r + "balalaika_440_Cd5.mp3";
    D5 = r + "balalaika_440_D5.mp3";
    Dd5 = r + "balalaika_440_Dd5.mp3";
    E5 = r + "balalaika_440_E5.mp3";
    F5 = r + "balalaika_440_F5.mp3";
    Fd5 = r + "balalaika_440_Fd5.mp3";

    setInstrument("balalaika");
    setInstrumentParameter(40);
    // The sample paths must be set by now, because addChord() passes pointers to them.
    BalalaikaChordsMainPage::initChords();
    // Reads entry 0, so the table has to be loaded first.
    chordView->setChord(0, chordFingerings.at(0), "A");
}

BalalaikaChordsMainPage::~BalalaikaChordsMainPage() = default;

void BalalaikaChordsMainPage::createShop()
{
    setShop(new BalalaikaShop(this));
    addShopActions();
}

// Rows are strings and columns are frets, a semitone apart: frets 0, 5, 4 give E4, A4 and Cd5. The
// pointers lead to this page's own members, so the array cannot be shared between pages by making
// it static.
void BalalaikaChordsMainPage::addChord(int index, int string1, int string2, int string3)
{
    // The samples each string reaches from its open note, fret 0 to 9.
    const QString* const strings[3][10] = {
        { &E4, &F4, &Fd4, &G4, &Gd4, &A4, &Ad4, &B4, &C5, &Cd5 },
        { &E4, &F4, &Fd4, &G4, &Gd4, &A4, &Ad4, &B4, &C5, &Cd5 },
        { &A4, &Ad4, &B4, &C5, &Cd5, &D5, &Dd5, &E5, &F5, &Fd5 },
    };
    const int frets[3] = { string1, string2, string3 };
    setFrettedChord(index, strings, frets);
}

void BalalaikaChordsMainPage::initChords()
{
    struct Row
    {
        int index;
        int frets[3];
    };
    // Each included row must follow the layout of Row, the index before its three frets.
    static const Row table[] = {
#include <QMMusic/BalalaikaChordTable.inc>
    };
    for (const Row& row : table)
        addChord(row.index, row.frets[0], row.frets[1], row.frets[2]);
}

} // namespace QMMusic
