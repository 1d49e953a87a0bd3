#pragma once

#include "NeckLooks.h"
#include "Tables.h"

#include <QImage>
#include <QString>
#include <QVector>

// The board picture of a string instrument, 1600 x 388 (the table's frame at
// twice its size): a photograph-like view of the neck from the player's
// side, strings through their row's reference points, a fret wire midway
// between neighbouring fret points, the nut midway between the open string
// and the first fret, the body at the right. Null with *error set when the
// table and the look do not fit together.
QImage drawNeckPicture(const NeckLook& look, const QVector<BoardPoint>& points, QString* error);

