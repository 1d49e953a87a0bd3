/*
 * Checks a chord table against one instrument and collects its rows in a map keyed by photoCode.
 * The table as a whole comes first, its columns and, for a keyboard, the key range; then each
 * row's values. Rows with the same code share one entry and the last wins, so two keyboard
 * voicings of the same pitch classes come out as one. The first failure ends the read and leaves
 * the entries of earlier rows in the map.
 */
#include "ChordTable.h"

#include <TableFile.h>

#include <algorithm>

namespace photo {

QString photoCode(const InstrumentProfile& profile, const std::vector<int>& values)
{
    QString code;
    if (profile.scene == SceneKind::Keyboard) {
        for (size_t c = 0; c < 12; ++c) {
            // The values run over two octaves, 0 meaning pressed: zeros at 0 and 16 give
            // "0XXX0XXXXXXX". Places past the end of a shorter list count as not pressed.
            const bool pressed = (c < values.size() && values[c] == 0) || (c + 12 < values.size() && values[c + 12] == 0);
            code += pressed ? QLatin1Char('0') : QLatin1Char('X');
        }
        return code;
    }
    // For example, -1, 3, 2, 0, 1, 0 gives "X32010".
    for (int v : values)
        code += v < 0 ? QStringLiteral("X") : QString::number(v);
    return code;
}

bool readChordTable(const QString& path, const InstrumentProfile& profile,
                    std::map<QString, std::vector<int>>* fingerings, QString* error)
{
    tables::Table table;
    QVector<tables::ChordRow> rows;
    if (!tables::readChordTable(path, &rows, error, &table))
        return false;
    const bool keys = profile.scene == SceneKind::Keyboard;
    if (keys) {
        if (!tables::isKeyTable(table) || profile.keyboard.lowestKey != tables::kLowestChordKey
            || profile.keyboard.keyCount != tables::kChordKeys) {
            *error = QStringLiteral("%1: the %2 shows keys from C3 to B4, one column \"keys\" naming the pressed ones")
                         .arg(path, profile.id);
            return false;
        }
    } else if (table.columns.size() != 3 + profile.columns()) {
        *error = QStringLiteral("%1: the %2 has %3 columns of values, the table %4")
                     .arg(path, profile.id)
                     .arg(profile.columns())
                     .arg(table.columns.size() - 3);
        return false;
    }
    for (const tables::ChordRow& row : rows) {
        const std::vector<int> values(row.values.begin(), row.values.end());
        if (keys) {
            if (std::find(values.begin(), values.end(), 0) == values.end()) {
                *error = QStringLiteral("%1:%2: no key is pressed").arg(path).arg(row.line);
                return false;
            }
            (*fingerings)[photoCode(profile, values)] = values;
            continue;
        }
        for (size_t s = 0; s < values.size(); ++s) {
            const int v = values[s];
            const int highest = profile.fretted.highestFret;
            if (v > highest) {
                *error = QStringLiteral("%1:%2: %3 is above the highest fret, %4")
                             .arg(path).arg(row.line).arg(v).arg(highest);
                return false;
            }
            // A string that starts at fret 5 can first be stopped at 6, so 5 itself is refused.
            // Open (0) and unplayed (negative) strings pass.
            if (v > 0 && v <= profile.fretted.strings[s].startFret) {
                *error = QStringLiteral("%1:%2: the %3 string starts at fret %4 and cannot be stopped at fret %5")
                             .arg(path).arg(row.line).arg(table.columns.at(3 + int(s)))
                             .arg(profile.fretted.strings[s].startFret).arg(v);
                return false;
            }
        }
        (*fingerings)[photoCode(profile, values)] = values;
    }
    // The map is never cleared here, so this notices a table without chords only if the caller
    // passed an empty map.
    if (fingerings->empty()) {
        *error = QStringLiteral("%1 holds no chord").arg(path);
        return false;
    }
    return true;
}

} // namespace photo
