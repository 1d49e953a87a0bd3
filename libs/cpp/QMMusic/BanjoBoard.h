#pragma once

#include "BoardBase.h"

namespace QMMusic {

// The neck of a five-string banjo tuned (g4) D3 G3 B3 D4: four long strings
// with open ends at both sides, and the short fifth string from the fifth
// fret on, which the board names as its open G4 wherever it is pressed,
// 36 notes from D3 to C6#.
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
