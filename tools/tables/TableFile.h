// Reads the build's tables (the chord tables, the tuners' strings, the list
// of note samples): CSV text with '#' comment lines and one line of column
// names. One reader for the generators that make the program's data from a
// table and for the tests that check that data against it.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>

namespace tables {

struct Row {
    int line = 0;       // in the text, from 1
    QStringList cells;  // split at commas, each trimmed
};

struct Table {
    QStringList columns;
    QVector<Row> rows;
};

// Blank lines and lines starting with '#' are skipped; the first other line
// names the columns, every later one is a row.
inline Table parseTable(QTextStream& in)
{
    Table table;
    bool header = true;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList cells = line.split(QLatin1Char(','));
        for (QString& cell : cells)
            cell = cell.trimmed();
        if (header) {
            table.columns = cells;
            header = false;
        } else {
            table.rows.append({lineNo, cells});
        }
    }
    return table;
}

inline bool readTable(const QString& path, Table* table, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    QTextStream in(&file);
    *table = parseTable(in);
    return true;
}

// ---------------------------------------------------------------- chord tables

// A chord table's row: "index,root,type," and then one value per string in
// its page's order ("X" for a string not played, else the fret), or for a
// keyboard one column "keys" naming the pressed keys from C3 to B4 ("C3",
// "Fd4": d for a sharp), lowest first.
struct ChordRow {
    int line = 0;
    int index = -1;
    QString root, type;
    // One value per string: the fret, 0 open, -1 not played; for keys one
    // flag per key from C3: 0 pressed, -1 not.
    QVector<int> values;
};

constexpr int kLowestChordKey = 48;  // MIDI number of C3
constexpr int kChordKeys = 24;

// The MIDI number of a key written as the sample files name notes ("C3",
// "Fd4"); -1 for anything else.
inline int keyNumber(const QString& name)
{
    static const QStringList letters = {"C", "Cd", "D", "Dd", "E", "F", "Fd", "G", "Gd", "A", "Ad", "B"};
    int digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit())
        --digits;
    const int pitchClass = int(letters.indexOf(name.left(digits)));
    bool ok = false;
    const int octave = name.mid(digits).toInt(&ok);
    return pitchClass < 0 || !ok || digits == name.size() ? -1 : 12 * (octave + 1) + pitchClass;
}

inline bool isKeyTable(const Table& table)
{
    return table.columns.size() == 4 && table.columns.at(3) == QLatin1String("keys");
}

// The chord rows of a table, in its order; false, with the line at fault in
// `error`, where a row is not a chord of the table's kind.
inline bool chordRows(const Table& table, QVector<ChordRow>* rows, QString* error)
{
    const bool keys = isKeyTable(table);
    if (table.columns.size() < 4) {
        *error = QStringLiteral("the column names hold no value column");
        return false;
    }
    for (const Row& row : table.rows) {
        auto fail = [&](const QString& why) {
            *error = QStringLiteral("line %1: %2").arg(row.line).arg(why);
            return false;
        };
        if (row.cells.size() != table.columns.size())
            return fail(QStringLiteral("%1 fields, the column names %2").arg(row.cells.size()).arg(table.columns.size()));
        ChordRow chord;
        chord.line = row.line;
        bool ok = false;
        chord.index = row.cells.at(0).toInt(&ok);
        if (!ok)
            return fail(QStringLiteral("\"%1\" is no chord index").arg(row.cells.at(0)));
        chord.root = row.cells.at(1);
        chord.type = row.cells.at(2);
        if (keys) {
            chord.values.fill(-1, kChordKeys);
            for (const QString& key : row.cells.at(3).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const int slot = keyNumber(key) - kLowestChordKey;
                if (keyNumber(key) < 0 || slot < 0 || slot >= kChordKeys)
                    return fail(QStringLiteral("\"%1\" is no key from C3 to B4").arg(key));
                chord.values[slot] = 0;
            }
        } else {
            for (int i = 3; i < row.cells.size(); ++i) {
                const QString& cell = row.cells.at(i);
                if (cell.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0) {
                    chord.values << -1;
                    continue;
                }
                const int value = cell.toInt(&ok);
                if (!ok || value < 0)
                    return fail(QStringLiteral("\"%1\" is neither X nor a fret").arg(cell));
                chord.values << value;
            }
        }
        rows->append(chord);
    }
    return true;
}

inline bool readChordTable(const QString& path, QVector<ChordRow>* rows, QString* error, Table* table = nullptr)
{
    Table read;
    if (!readTable(path, &read, error))
        return false;
    if (!chordRows(read, rows, error)) {
        *error = path + QStringLiteral(": ") + *error;
        return false;
    }
    if (table)
        *table = read;
    return true;
}

} // namespace tables
