#pragma once

#include "ChordsMainPage.h"

namespace QMMusic {

// The banjo's chord page: its 37 note samples, the rule from string and fret
// to sample, the 132-chord table and the banjo shop.
class BanjoChordsMainPage : public ChordsMainPage
{
    Q_OBJECT
public:
    explicit BanjoChordsMainPage(QWidget* parent = nullptr);
    ~BanjoChordsMainPage() override;

    void createShop() override;
    void initChords() override;

    // Fills the entry of a chord index from five frets in string order
    // (5th, 4th, 3rd, 2nd, 1st); -1 is a string not played.
    void addChord(int index, int fifth, int fourth, int third, int second, int first);

private:
    QString A4, A5, Ad4, Ad5, B4, B5, C4, C5, C6, Cd4, Cd5, Cd6, D4, D5, Dd4, Dd5, E4, E5, F4, F5,
        Fd4, Fd5, G4, G5, Gd4, Gd5, A3, Ad3, B3, Cd3, D3, Dd3, E3, F3, Fd3, G3, Gd3;
};

} // namespace QMMusic
