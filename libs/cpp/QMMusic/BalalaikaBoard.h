#pragma once

#include "BoardBase.h"

namespace QMMusic {

// The neck of a prima balalaika tuned E4 E4 A4: the open strings, nineteen
// frets and the body beyond them, 25 notes from E4 to E6. The two E strings
// give the same note at the same fret.
class BalalaikaBoard : public BoardBase
{
    Q_OBJECT
public:
    explicit BalalaikaBoard(QWidget* parent = nullptr);
    ~BalalaikaBoard() override;

    QString noteAt(int x, int y) override;

protected:
    void initNotes() override;
};

} // namespace QMMusic
