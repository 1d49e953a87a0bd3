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

bool readChordTable(const QString& path, const InstrumentProfile& profile,
                    std::map<QString, std::vector<int>>* fingerings, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    const int columns = profile.columns();
    const bool keys = profile.scene == SceneKind::Keyboard;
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
        for (int s = 0; s < columns; ++s) {
            const QString cell = cells.at(3 + s).trimmed();
            bool ok = true;
            const int v = cell.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0 ? -1 : cell.toInt(&ok);
            const int highest = keys ? 0 : profile.fretted.highestFret;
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
