// The tuners' instruments as drawings: each one from a handful of numbers
// (body shape, neck, head, strings, colours), drawn from the front, upright.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace tunerpictures {

enum class Body { Bouts, Round, Triangle, Pear, Solid };
enum class Head { Scroll, Flat, Slotted, Banjo, Bass };
enum class Hole { FHoles, Round, Oval, Small, Drum, Pickups };

struct Instrument
{
    const char* name;     // the picture's word, "DoubleBass"
    Body body;
    Head head;
    Hole hole;
    int strings;
    // In units of the drawing's height (1.0): where the body starts and ends,
    // and its half widths at the upper bout, the waist and the lower bout.
    double bodyTop, bodyBottom;
    double upper, waist, lower;
    double neckHalfWidth;
    QColor wood;          // the top's colour
    QColor edge;          // the rim and the darker parts
    bool endpin;          // a spike below the body
};

// The instruments in the chooser's order of style rules.
const Instrument* instruments(int* count);

// Draws the instrument upright, centred and fitted into the rectangle.
void drawInstrument(QPainter& painter, const Instrument& instrument, const QRectF& box);

} // namespace tunerpictures
