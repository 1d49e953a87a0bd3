#pragma once

#include "ChordsMainPage.h"

namespace QMMusic {

// The ukulele's chord page, re-entrant tuning (G4 above C4 and E4): its 27
// note samples, the rule from string and fret to sample, the 132-chord table
// and the ukulele shop.
class UkuleleChordsMainPage : public ChordsMainPage
{
    Q_OBJECT
public:
    explicit UkuleleChordsMainPage(QWidget* parent = nullptr);
    ~UkuleleChordsMainPage() override;

    void createShop() override;
    void initChords() override;

    // Fills the entry of a chord index from 4 frets, G4, C4, E4, A4;
    // -1 is a string not played. Frets 0 to 8 sound; any other value is kept
    // in the fingering but leaves its string silent.
    void addChord(int index, int string1, int string2, int string3, int string4);

private:
    QString A4, A5, Ad4, Ad5, B4, B5, C4, C5, C6, Cd4, Cd5, Cd6, D4, D5, D6, Dd4, Dd5, E4, E5, F4, F5, Fd4,
        Fd5, G4, G5, Gd4, Gd5;
};

} // namespace QMMusic
