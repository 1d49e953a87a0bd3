/*
 * Builds the piano's chord entries from a table of key flags. The constructor first stores the 24
 * sample paths, then initChords passes each table row to addChord, which turns the flags into a
 * sample list and a fingering under one chord index. The order matters: addChord copies the paths
 * as they stand, and the first chord can be shown only once entry 0 is filled.
 */
#include "PianoChordsMainPage.h"

#include "ChordView.h"
#include "PianoShop.h"

namespace QMMusic {

PianoChordsMainPage::PianoChordsMainPage(QWidget* parent)
    : ChordsMainPage(parent)
{
    const QString r = resourcesPath;
    C3 = r + "piano_440_C3.mp3";
    Cd3 = r + "piano_440_Cd3.mp3";
    D3 = r + "piano_440_D3.mp3";
    Dd3 = r + "piano_440_Dd3.mp3";
    E3 = r + "piano_440_E3.mp3";
    F3 = r + "piano_440_F3.mp3";
    Fd3 = r + "piano_440_Fd3.mp3";
    G3 = r + "piano_440_G3.mp3";
    Gd3 = r + "piano_440_Gd3.mp3";
    A3 = r + "piano_440_A3.mp3";
    Ad3 = r + "piano_440_Ad3.mp3";
    B3 = r + "piano_440_B3.mp3";
    C4 = r + "piano_440_C4.mp3";
    Cd4 = r + "piano_440_Cd4.mp3";
    D4 = r + "piano_440_D4.mp3";
    Dd4 = r + "piano_440_Dd4.mp3";
    E4 = r + "piano_440_E4.mp3";
    F4 = r + "piano_440_F4.mp3";
    Fd4 = r + "piano_440_Fd4.mp3";
    G4 = r + "piano_440_G4.mp3";
    Gd4 = r + "piano_440_Gd4.mp3";
    A4 = r + "piano_440_A4.mp3";
    Ad4 = r + "piano_440_Ad4.mp3";
    B4 = r + "piano_440_B4.mp3";

    setInstrument("piano");
    setInstrumentParameter(40);
    // Runs this class's version even while a subclass is being built, as virtual calls in a
    // constructor do not reach overrides further down.
    PianoChordsMainPage::initChords();
    chordView->setChord(0, chordFingerings.at(0), "A");
}

PianoChordsMainPage::~PianoChordsMainPage() = default;

void PianoChordsMainPage::createShop()
{
    setShop(new PianoShop(this));
    addShopActions();
}

void PianoChordsMainPage::addChord(int index, int k0, int k1, int k2, int k3, int k4, int k5, int k6, int k7, int k8, int k9,
                                  int k10, int k11, int k12, int k13, int k14, int k15, int k16, int k17, int k18,
                                  int k19, int k20, int k21, int k22, int k23)
{
    // The table sets each index 0 to 131 once; anything else would write
    // outside the chord entries.
    if (index < 0 || index >= chordSamples.size())
        return;

    // Must stay in the order of the flags: position k lies k semitones above C3, so k = 16 is E4.
    const QString* const keys[24] = { &C3, &Cd3, &D3, &Dd3, &E3, &F3, &Fd3, &G3, &Gd3, &A3, &Ad3, &B3,
                                       &C4, &Cd4, &D4, &Dd4, &E4, &F4, &Fd4, &G4, &Gd4, &A4, &Ad4, &B4 };
    const int flags[24] = { k0, k1, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11,
                            k12, k13, k14, k15, k16, k17, k18, k19, k20, k21, k22, k23 };

    QStringList samples;
    QVector<int> fingering;
    for (int k = 0; k < 24; ++k) {
        // A key not pressed adds an empty string, not nothing, so both lists keep 24 matching
        // positions: zeros at 0, 4 and 7 give C3, E3 and G3 and 21 empty strings.
        samples << (flags[k] == 0 ? *keys[k] : QString());
        fingering << flags[k];
    }
    // A repeated index replaces the earlier entry. chordFingerings must be at least as long as
    // chordSamples, whose size the check above uses.
    chordSamples[index] = samples;
    chordFingerings[index] = fingering;
}

void PianoChordsMainPage::initChords()
{
    struct Row
    {
        int index;
        int flags[24];
    };
    static const Row table[] = {
#include <QMMusic/PianoChordTable.inc>
    };
    for (const Row& row : table) {
        const int* f = row.flags;
        addChord(row.index, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], f[13],
                 f[14], f[15], f[16], f[17], f[18], f[19], f[20], f[21], f[22], f[23]);
    }
}

} // namespace QMMusic
