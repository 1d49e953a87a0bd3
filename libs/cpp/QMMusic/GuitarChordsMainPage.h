#pragma once

#include "ChordsMainPage.h"

namespace QMMusic {

// The guitar's chord page, standard tuning: its 44 note samples, the rule
// from string and fret to sample, the 132-chord table and the guitar shop.
class GuitarChordsMainPage : public ChordsMainPage
{
    Q_OBJECT
public:
    explicit GuitarChordsMainPage(QWidget* parent = nullptr);
    ~GuitarChordsMainPage() override;

    void createShop() override;
    void initChords() override;

    // Fills the entry of a chord index from 6 frets, from the low E string (E2) to the high E string (E4);
    // -1 is a string not played. Frets 0 to 8 sound; any other value is kept
    // in the fingering but leaves its string silent.
    void addChord(int index, int string1, int string2, int string3, int string4, int string5, int string6);

private:
    QString A4, A5, Ad4, Ad5, B4, B5, C4, C5, Cd4, Cd5, D4, D5, Dd4, Dd5, E4, E5, F4, F5, Fd4, Fd5, G4, G5,
        Gd4, Gd5, A2, A3, Ad2, Ad3, B2, B3, C3, Cd3, D3, Dd3, E2, E3, F2, F3, Fd2, Fd3, G2, G3, Gd2, Gd3;
};

} // namespace QMMusic
