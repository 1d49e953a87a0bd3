#pragma once

#include "BoardBase.h"

namespace QMMusic {

// The neck of a five-string banjo tuned (g4) D3 G3 B3 D4: four long strings
// with open ends at both sides, and the short fifth string, which begins at
// the fifth fret as its open G4 and rises a semitone a fret from there like
// the others; 35 notes from D3 to C6.
class BanjoBoard : public BoardBase
{
    Q_OBJECT
public:
    explicit BanjoBoard(QWidget* parent = nullptr);
    ~BanjoBoard() override;

    QString noteAt(int x, int y) override;

protected:
    void initNotes() override;
};

} // namespace QMMusic
