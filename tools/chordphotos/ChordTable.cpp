#include "ChordTable.h"

#include <QFile>
#include <QTextStream>

namespace photo {

QString photoCode(const InstrumentProfile& profile, const std::vector<int>& values)
{
    QString code;
    if (profile.scene == SceneKind::Keyboard) {
        for (size_t c = 0; c < 12; ++c) {
            const bool pressed = (c < values.size() && values[c] == 0) || (c + 12 < values.size() && values[c + 12] == 0);
            code += pressed ? QLatin1Char('0') : QLatin1Char('X');
        }
        return code;
    }
    for (int v : values)
        code += v < 0 ? QStringLiteral("X") : QString::number(v);
    return code;
}

namespace {

// "C3", "Fd4" (d for sharp): one value per key in view, 0 for a pressed key.
bool readKeys(const QString& cell, const KeyboardSpec& keyboard, std::vector<int>* values, QString* error)
{
    static const QStringList names = {"C", "Cd", "D", "Dd", "E", "F", "Fd", "G", "Gd", "A", "Ad", "B"};
    values->assign(size_t(keyboard.keyCount), -1);
    const QStringList keys = cell.split(' ', Qt::SkipEmptyParts);
    if (keys.isEmpty()) {
        *error = QStringLiteral("no key is pressed");
        return false;
    }
    for (const QString& key : keys) {
        int digits = key.size();
        while (digits > 0 && key.at(digits - 1).isDigit())
            --digits;
        const int pc = names.indexOf(key.left(digits));
        bool ok = false;
        const int octave = key.mid(digits).toInt(&ok);
        const int slot = 12 * (octave + 1) + pc - keyboard.lowestKey;
        if (pc < 0 || !ok || slot < 0 || slot >= keyboard.keyCount) {
            *error = QStringLiteral("\"%1\" is not one of the keys in view").arg(key);
            return false;
        }
        (*values)[size_t(slot)] = 0;
    }
    return true;
}

} // namespace

bool readChordTable(const QString& path, const InstrumentProfile& profile,
                    std::map<QString, std::vector<int>>* fingerings, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const bool keys = profile.scene == SceneKind::Keyboard;
    // A keyboard table names its pressed keys in one column.
    const int columns = keys ? 1 : profile.columns();
    QTextStream in(&file);
    int lineNo = 0;
    bool header = true;
    QStringList names;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList cells = line.split(',');
        if (header) {
            header = false;
            names = cells;
            if (cells.size() != 3 + columns) {
                *error = QStringLiteral("%1:%2: the %3 has %4 columns of values, the table %5")
                             .arg(path).arg(lineNo).arg(profile.id).arg(columns).arg(cells.size() - 3);
                return false;
            }
            continue;
        }
        if (cells.size() != 3 + columns) {
            *error = QStringLiteral("%1:%2: expected %3 fields, found %4").arg(path).arg(lineNo).arg(3 + columns).arg(cells.size());
            return false;
        }
        std::vector<int> values;
        if (keys) {
            if (!readKeys(cells.at(3), profile.keyboard, &values, error)) {
                *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(*error);
                return false;
            }
            (*fingerings)[photoCode(profile, values)] = values;
            continue;
        }
        for (int s = 0; s < columns; ++s) {
            const QString cell = cells.at(3 + s).trimmed();
            bool ok = true;
            const int v = cell.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0 ? -1 : cell.toInt(&ok);
            const int highest = profile.fretted.highestFret;
            if (!ok || v < -1 || v > highest) {
                *error = QStringLiteral("%1:%2: \"%3\" is neither X nor a value from 0 to %4")
                             .arg(path).arg(lineNo).arg(cell).arg(highest);
                return false;
            }
            if (!keys && v > 0 && v <= profile.fretted.strings[size_t(s)].startFret) {
                *error = QStringLiteral("%1:%2: the %3 string starts at fret %4 and cannot be stopped at fret %5")
                             .arg(path).arg(lineNo).arg(names.at(3 + s).trimmed())
                             .arg(profile.fretted.strings[size_t(s)].startFret).arg(v);
                return false;
            }
            values.push_back(v);
        }
        (*fingerings)[photoCode(profile, values)] = values;
    }
    if (fingerings->empty()) {
        *error = QStringLiteral("%1 holds no chord").arg(path);
        return false;
    }
    return true;
}

} // namespace photo
