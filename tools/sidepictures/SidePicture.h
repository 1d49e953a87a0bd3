#pragma once

#include <QImage>
#include <QString>

// The side pictures of a note-finding page, 640 x 960: the instrument's
// body (left) or head (right); for the piano the bass end (left) or the
// treble end (right) of the keyboard. Null for an instrument without a look.
constexpr int kSideWidth = 640;
constexpr int kSideHeight = 960;

QImage drawSidePicture(const QString& instrument, bool head);
