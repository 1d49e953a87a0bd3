#pragma once

#include "BoardBase.h"

namespace QMMusic {

// The fingerboard of a violin tuned G3 D4 A4 E5: the open strings and the
// first seven semitones of each, 29 notes from G3 to B5.
class ViolinBoard : public BoardBase
{
    Q_OBJECT
public:
    explicit ViolinBoard(QWidget* parent = nullptr);
    ~ViolinBoard() override;

    QString noteAt(int x, int y) override;

protected:
    void initNotes() override;
};

} // namespace QMMusic
