#pragma once

#include "Tables.h"

#include <QMMusic/PianoKeyBands.h>

#include <QImage>
#include <QString>
#include <QVector>

// The keyboard picture, 1600 x 388: a grand's keys in their case, each key
// exactly on its intervals of the table (twice the frame's units), the
// fallboard above and the key slip below.
QImage drawKeyboardPicture(const QVector<KeyboardKey>& keys, QString* error);

// Picture y where the keys come out from under the fallboard: where the
// keyboard's upper band begins, so the keys show where they are pressed.
constexpr float kKeysTop = 2 * QMMusic::PianoUpperBandTop;
