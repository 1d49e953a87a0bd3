#pragma once

#include "ChordsMainPage.h"

namespace QMMusic {

// The balalaika's chord page (E4, E4, A4): its 15 note samples, the rule
// from string and fret to sample, the 132-chord table and the balalaika shop.
class BalalaikaChordsMainPage : public ChordsMainPage
{
    Q_OBJECT
public:
    explicit BalalaikaChordsMainPage(QWidget* parent = nullptr);
    ~BalalaikaChordsMainPage() override;

    void createShop() override;
    void initChords() override;

    // Fills the entry of a chord index from 3 frets, the two E4 strings, then the A4 string;
    // -1 is a string not played. Frets 0 to 9 sound; any other value is kept
    // in the fingering but leaves its string silent.
    void addChord(int index, int string1, int string2, int string3);

private:
    QString E4, F4, Fd4, G4, Gd4, A4, Ad4, B4, C5, Cd5, D5, Dd5, E5, F5, Fd5;
};

} // namespace QMMusic
