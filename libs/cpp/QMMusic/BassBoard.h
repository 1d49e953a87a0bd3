#pragma once

#include "BoardBase.h"

namespace QMMusic {

// The neck of a four-string bass tuned E1 A1 D2 G2: the open strings, twenty
// frets and the open ends beyond them, 36 notes from E1 to D4#.
class BassBoard : public BoardBase
{
    Q_OBJECT
public:
    explicit BassBoard(QWidget* parent = nullptr);
    ~BassBoard() override;

    QString noteAt(int x, int y) override;

protected:
    void initNotes() override;
};

} // namespace QMMusic
