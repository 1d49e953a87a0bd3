#pragma once

#include "Tables.h"

#include <QImage>
#include <QVector>

// Overlays are transparent black except for their marks, and every mark
// pixel is brighter than 50 in red: the boards' training hint finds marks by
// that test, so nothing else may pass it.

// A round mark about 20 pixels across centred on each point (frame units,
// drawn at twice their size).
QImage drawNoteOverlay(const QVector<BoardPoint>& points);

// The highlight over one key of the keyboard, top the picture y where the
// keys come out from under the fallboard.
QImage drawKeyOverlay(const KeyboardKey& key, float top);

// The mark's radius in picture pixels; nothing of a mark lies further out.
constexpr float kMarkRadius = 10.5f;
