#pragma once

#include "Tables.h"

#include <QImage>
#include <QVector>

#include <functional>

// Overlays are transparent black except for their marks, and every mark
// pixel is brighter than 50 in red: the boards' training hint finds marks by
// that test, so nothing else may pass it.

// A round mark about 20 pixels across at each place of a note where a
// player stops or plays the string: on the string (y of the string's path at
// the place's x, picture pixels), which passes within a few units of the
// place. Places past the last fret sound the open string too, but nobody
// plays a note there, so they are left dark (a lit body only confuses).
QImage drawNoteOverlay(const QVector<BoardPoint>& points, const std::function<float(int string, float x)>& stringY);

// The highlight over one key of the keyboard, top the picture y where the
// keys come out from under the fallboard.
QImage drawKeyOverlay(const KeyboardKey& key, float top);

// The mark's radius in picture pixels; nothing of a mark lies further out.
constexpr float kMarkRadius = 10.5f;
