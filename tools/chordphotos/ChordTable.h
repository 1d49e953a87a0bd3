// Reads a chord table (tools/tables/TableFile.h) for one instrument: its
// values checked against the instrument's strings and frets, the distinct
// fingerings returned by the code their photograph is named with.
#pragma once

#include "Profile.h"

#include <QString>

#include <map>
#include <vector>

namespace photo {

// The fingering written out, as photographs are named: "X" for a string not
// played, the fret otherwise; for keys, the twelve pitch classes from C,
// "0" where either octave presses it.
QString photoCode(const InstrumentProfile& profile, const std::vector<int>& values);

bool readChordTable(const QString& path, const InstrumentProfile& profile,
                    std::map<QString, std::vector<int>>* fingerings, QString* error);

} // namespace photo
