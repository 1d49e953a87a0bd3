#pragma once

#include "BoardBase.h"

namespace QMMusic {

// The neck of a mandolin, four paired courses tuned G3 D4 A4 E5: the open
// courses, seventeen frets and the body beyond them, 39 notes from G3 to A6.
class MandolinBoard : public BoardBase
{
    Q_OBJECT
public:
    explicit MandolinBoard(QWidget* parent = nullptr);
    ~MandolinBoard() override;

    QString noteAt(int x, int y) override;

protected:
    void initNotes() override;
};

} // namespace QMMusic
