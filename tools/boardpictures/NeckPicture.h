#pragma once

#include "NeckLooks.h"
#include "Tables.h"

#include <QImage>
#include <QString>
#include <QVector>

// Where a string runs, in picture pixels. A string is straight from the
// nut to the bridge, while the table's places wander by a unit or two (up to
// four on the ukulele) around it: the line is fitted through its places past
// the nut, and a curve through them would wave. Over the nut it bends
// towards its peg through its open place, which it meets exactly. A string
// starting further up the neck (a banjo's fifth) is the line throughout.
struct StringPath
{
    float a = 0, b = 0;  // y = a + b * x past the nut
    float nutX = -1;     // where it crosses the nut; -1 without an open place
    float openX = 0, openY = 0;
    float y(float x) const;
};
StringPath stringPath(const QVector<BoardPoint>& points, int string);

// The board picture of a string instrument, 1600 x 388 (the table's frame at
// twice its size): a photograph-like view of the neck from the player's
// side, each string along its path (stringPath), a fret wire midway
// between neighbouring fret points, the nut midway between the open string
// and the first fret, the body at the right. Null with *error set when the
// table and the look do not fit together.
QImage drawNeckPicture(const NeckLook& look, const QVector<BoardPoint>& points, QString* error);

