/*
 * Turns one CSV table into points or keys, the header line deciding which. readTable splits each
 * row at its commas and hands the number cells to toInt, whose failure ends the whole read. Rows
 * join the caller's vectors before their result is checked, so after Unknown the vectors may hold
 * part of the table.
 */
#include "Tables.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

bool toInt(const QString& text, int* value, bool emptyAllowed)
{
    // An empty cell becomes -1, the value KeyboardKey::black() relies on; where it is not allowed,
    // it fails like other text that is no number.
    if (text.isEmpty() && emptyAllowed) {
        *value = -1;
        return true;
    }
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

} // namespace

TableKind readTable(const QString& path, QVector<BoardPoint>* points, QVector<KeyboardKey>* keys,
                    QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = "cannot read " + path;
        return TableKind::Unknown;
    }
    QTextStream in(&file);
    const QString header = in.readLine().trimmed();
    TableKind kind = TableKind::Unknown;
    if (header == "note,x,y,string,fret")
        kind = TableKind::Points;
    else if (header == "key,n,lowFrom,lowTo,upFrom,upTo")
        kind = TableKind::Keys;
    else {
        *error = path + ": unknown header \"" + header + "\"";
        return TableKind::Unknown;
    }
    int lineNumber = 1;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty())
            continue;
        const QStringList cells = line.split(',');
        // split keeps empty cells: a black key's row such as "C#3,2,,,14,22" still has six, and
        // its lower interval reads as -1, -1.
        bool ok = cells.size() == (kind == TableKind::Points ? 5 : 6);
        if (ok && kind == TableKind::Points) {
            BoardPoint p;
            p.note = cells[0];
            ok = toInt(cells[1], &p.x, false) && toInt(cells[2], &p.y, false)
                && toInt(cells[3], &p.string, false) && toInt(cells[4], &p.fret, false)
                && p.string >= 1;
            points->append(p);
        } else if (ok) {
            KeyboardKey k;
            k.note = cells[0];
            ok = toInt(cells[1], &k.number, false) && toInt(cells[2], &k.lowFrom, true)
                && toInt(cells[3], &k.lowTo, true) && toInt(cells[4], &k.upFrom, false)
                && toInt(cells[5], &k.upTo, false);
            keys->append(k);
        }
        if (!ok) {
            *error = QString("%1:%2: cannot read \"%3\"").arg(path).arg(lineNumber).arg(line);
            return TableKind::Unknown;
        }
    }
    return kind;
}
