#pragma once

#include "BoardBase.h"

namespace QMMusic {

// The neck of a ukulele tuned G4 C4 E4 A4 (re-entrant: the G string, at the
// bottom of the picture, sounds above the C): the open strings, fifteen frets
// and the body beyond them, 25 notes from C4 to C6.
class UkuleleBoard : public BoardBase
{
    Q_OBJECT
public:
    explicit UkuleleBoard(QWidget* parent = nullptr);
    ~UkuleleBoard() override;

    QString noteAt(int x, int y) override;

protected:
    void initNotes() override;
};

} // namespace QMMusic
