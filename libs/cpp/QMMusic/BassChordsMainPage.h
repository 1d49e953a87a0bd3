#pragma once

#include "ChordsMainPage.h"

namespace QMMusic {

// The bass guitar's chord page in open positions (frets 0 to 6): its 41
// note samples, the rule from string and fret to sample, the 132-chord table
// and the bass shop.
class BassChordsMainPage : public ChordsMainPage
{
    Q_OBJECT
public:
    explicit BassChordsMainPage(QWidget* parent = nullptr);
    ~BassChordsMainPage() override;

    void createShop() override;
    void initChords() override;

    // Fills the entry of a chord index from 4 frets, from the E1 string to the G2 string;
    // -1 is a string not played. Frets 0 to 8 sound; any other value is kept
    // in the fingering but leaves its string silent.
    void addChord(int index, int string1, int string2, int string3, int string4);

private:
    QString A1, A2, A3, Ad1, Ad2, Ad3, B0, B1, B2, B3, C1, C2, C3, C4, Cd1, Cd2, Cd3, Cd4, D1, D2, D3, D4,
        Dd1, Dd2, Dd3, Dd4, E1, E2, E3, F1, F2, F3, Fd1, Fd2, Fd3, G1, G2, G3, Gd1, Gd2, Gd3;
};

} // namespace QMMusic
