#pragma once

#include "ChordsMainPage.h"

namespace QMMusic {

// The mandolin's chord page: its 35 note samples, the rule from course and
// fret to sample, the 132-chord table and the mandolin shop.
class MandolinChordsMainPage : public ChordsMainPage
{
    Q_OBJECT
public:
    explicit MandolinChordsMainPage(QWidget* parent = nullptr);
    ~MandolinChordsMainPage() override;

    void createShop() override;
    void initChords() override;

    // Fills the entry of a chord index from 4 frets, one per course, from the G3 course to the E5 course;
    // -1 is a string not played. Frets 0 to 8 sound; any other value is kept
    // in the fingering but leaves its string silent.
    void addChord(int index, int string1, int string2, int string3, int string4);

private:
    QString A3, A4, A5, Ad3, Ad4, Ad5, B3, B4, B5, C4, C5, C6, Cd4, Cd5, Cd6, D4, D5, D6, Dd4, Dd5, Dd6, E4,
        E5, E6, F4, F5, F6, Fd4, Fd5, G3, G4, G5, Gd3, Gd4, Gd5;
};

} // namespace QMMusic
