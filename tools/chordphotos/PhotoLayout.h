// Where a photograph shows what a reader looks for, written beside the
// photographs as layout.txt so that the photograph test can read each
// picture at the size a page shows it, as a player would:
//
//   photo <code>
//   size <pixels>                   the side of the picture the positions are in
//   aspect <ratio>                  how much taller than wide a round thing on
//                                   the fingerboard shows
//   string <course> <x> <y> ...     a string's line through the picture, from
//                                   the nut's end towards the body (a paired
//                                   course has two)
//   fret <n> <x> <y> <x> <y>        fret wire n from the treble to the bass
//                                   edge; 0 is the nut's face
//   barre <fret> <course>           a finger laid across every course from
//                                   <course> to the treble edge
//   mark <course> <x> <y> <radius>  where a string's mark goes (a ring for an
//                                   open string, a cross for one not played,
//                                   nothing for a fretted one), and how far
//                                   its strokes reach from there
//   key <pitch class> <octave> <pressed> <x> <y> ...
//                                   a key's top, as a polygon; octave 0 is
//                                   the one a chord is folded into
//   end
//
// Courses are numbered as the chord table's columns, from 0.
#pragma once

#include <QPointF>
#include <QString>

#include <vector>

namespace photo {

inline QString layoutPoints(const std::vector<QPointF>& points)
{
    QString text;
    for (const QPointF& p : points)
        text += QStringLiteral(" %1 %2").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1);
    return text;
}

} // namespace photo
