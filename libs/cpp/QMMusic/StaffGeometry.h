#pragma once

#include <QString>

#include <vector>

namespace QMMusic {

// How a note-finding page sets up its staff so that it shows only the lines
// its instrument needs. The defaults are the staff's own: the full grand
// staff of 27 line positions.
struct StaffGeometry
{
    const char* instrument;  // as the page names it; the staff lower-cases it
    float scale = 1.0f;
    int firstLine = 0;
    int linesCount = 27;
    int linesOffset = 0;
    bool hideBassStaff = false;
    bool hideTrebleStaff = false;
};

// One row per page: piano, ukulele, guitar, violin, bass, balalaika, banjo,
// mandolin.
const std::vector<StaffGeometry>& staffGeometries();

// The row whose lower-cased instrument name equals the given one lower-cased;
// the piano's (the defaults) when none does.
const StaffGeometry& staffGeometry(const QString& instrument);

// Gives a staff, or anything with the staff's setters, one page's geometry.
template <typename Staff>
void applyStaffGeometry(Staff* staff, const StaffGeometry& geometry)
{
    staff->setFirstLine(geometry.firstLine);
    staff->setLinesCount(geometry.linesCount);
    staff->setLinesOffset(geometry.linesOffset);
    staff->setScale(geometry.scale);
    staff->setHideBassStaff(geometry.hideBassStaff);
    staff->setHideTrebleStaff(geometry.hideTrebleStaff);
    staff->setInstrument(QString::fromLatin1(geometry.instrument));
}

} // namespace QMMusic
