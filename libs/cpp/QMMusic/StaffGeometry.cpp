/*
 * Holds the fixed table of staff settings per instrument and looks rows up by name, ignoring case.
 */
#include "StaffGeometry.h"

namespace QMMusic {

const std::vector<StaffGeometry>& staffGeometries()
{
    // instrument, scale, first line, lines count, lines offset, hide bass, hide treble
    static const std::vector<StaffGeometry> rows = {
        {"piano"},
        {"Ukulele", 1.6f, 8, 16, 6, true, false},
        {"guitar", 1.3f, 8, 22, 5, false, false},
        {"Violin", 1.55f, 8, 17, 6, true, false},
        {"Bass", 1.94f, 15, 25, 12, false, true},
        {"Balalaika", 1.53f, 7, 15, 6, true, false},
        {"Banjo", 1.42f, 8, 19, 5, true, false},
        {"Mandolin", 1.42f, 6, 17, 5, true, false},
    };
    // Built once, on the first call, so references to its rows stay valid afterwards.
    return rows;
}

const StaffGeometry& staffGeometry(const QString& instrument)
{
    const QString wanted = instrument.toLower();
    for (const StaffGeometry& row : staffGeometries())
        if (QString::fromLatin1(row.instrument).toLower() == wanted)
            return row;
    // "Dombra" matches no row and gets the first, so piano must stay at the front.
    return staffGeometries().front();
}

} // namespace QMMusic
