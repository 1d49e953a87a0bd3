#include "SettingsFileCheck.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVector>

namespace QMWidgets {

namespace {

// Qt's one-letter escapes in settings values.
char simpleEscape(char c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"': return '"';
    case '?': return '?';
    case '\'': return '\'';
    case '\\': return '\\';
    default: return 0;
    }
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// The elements of a value as Qt's reader makes them before it decodes
// each: escapes resolved, quotes gone, split at commas outside quotes,
// blanks skipped at the start of each element.
QStringList valueElements(const QByteArray& raw)
{
    QStringList elements;
    QString current;
    bool inQuotes = false;
    const int n = raw.size();
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && (raw.at(i) == ' ' || raw.at(i) == '\t'))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        const char c = raw.at(i);
        if (c == '\\') {
            if (++i >= n)
                break;
            const char e = raw.at(i++);
            if (const char mapped = simpleEscape(e)) {
                current += QLatin1Char(mapped);
            } else if (e == 'x') {
                if (i < n && hexDigit(raw.at(i)) >= 0) {
                    uint value = 0;
                    while (i < n && hexDigit(raw.at(i)) >= 0)
                        value = ((value << 4) | uint(hexDigit(raw.at(i++)))) & 0xfffffu;
                    current += QChar(ushort(value & 0xffffu));
                }
            } else if (isOctal(e)) {
                uint value = uint(e - '0');
                while (i < n && isOctal(raw.at(i)))
                    value = ((value << 3) | uint(raw.at(i++) - '0')) & 0xfffffu;
                current += QChar(ushort(value & 0xffffu));
            } else if (e == '\n' || e == '\r') {
                if (i < n && (raw.at(i) == '\n' || raw.at(i) == '\r') && raw.at(i) != e)
                    ++i;
            }
            // Any other escaped character is dropped with its backslash.
        } else if (c == '"') {
            ++i;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            elements << current;
            current.clear();
            ++i;
            skipBlanks();
        } else {
            current += QChar(uchar(c));
            ++i;
        }
    }
    elements << current;
    return elements;
}

bool endsInContinuation(const QByteArray& line)
{
    int end = line.size();
    while (end > 0 && (line.at(end - 1) == '\n' || line.at(end - 1) == '\r'))
        --end;
    int backslashes = 0;
    while (end - backslashes > 0 && line.at(end - backslashes - 1) == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

int keyDepth(const QByteArray& key)
{
    return key.count('/') + key.count('\\');
}

// Qt's reader also ends a line at a lone carriage return, so each piece
// between them is looked at as a line of its own.
bool isUnsafeEntry(const QByteArray& line)
{
    for (const QByteArray& piece : line.split('\r')) {
        const int equals = piece.indexOf('=');
        if (equals < 0)
            continue;
        if (keyDepth(piece.left(equals)) > SettingsFileCheck::maximumKeyDepth
            || SettingsFileCheck::holdsSerialisedValue(piece.mid(equals + 1)))
            return true;
    }
    return false;
}

// Reads one line, its end included. A line longer than any the program
// writes is read to its end but not kept: false, with only its last
// piece in `line`, so that a continuation can still be seen.
bool readPhysicalLine(QIODevice& file, QByteArray* line)
{
    line->clear();
    bool overlong = false;
    while (!file.atEnd()) {
        const QByteArray piece = file.readLine(4096);
        if (piece.isEmpty())
            break;
        if (overlong) {
            *line = piece;
        } else if (line->size() + piece.size() > SettingsFileCheck::maximumLineLength + 2) {
            overlong = true;
            *line = piece;
        } else {
            line->append(piece);
        }
        if (piece.endsWith('\n'))
            break;
    }
    return !overlong;
}

struct Line
{
    QByteArray raw;
    int section = -1;     // index of its section's header line, -1 before any
    bool header = false;
    bool first = false;   // one of the lines kept first
};

} // namespace

bool SettingsFileCheck::holdsSerialisedValue(const QByteArray& rawValue)
{
    // "@" may also be written as an escape.
    if (!rawValue.contains('@') && !rawValue.contains('\\'))
        return false;
    // Qt decodes an element that begins with one "@" and a type it knows;
    // the program itself writes a text beginning with "@" as "@@".
    const QStringList elements = valueElements(rawValue);
    for (const QString& element : elements) {
        if (element.startsWith(QLatin1String("@Variant(")) || element.startsWith(QLatin1String("@DateTime(")))
            return true;
    }
    return false;
}

SettingsFileCheck::Outcome SettingsFileCheck::repair(const QString& path, const QRegularExpression& keptFirst)
{
    Outcome outcome;
    const QFileInfo info(path);
    if (!info.isFile())
        return outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return outcome;
    const bool tooLarge = file.size() > maximumFileSize;

    // Lines kept in memory are bounded whatever the file's size: those kept
    // first and the others each up to the largest file kept.
    QVector<Line> lines;
    qint64 firstBytes = 0;
    qint64 otherBytes = 0;
    int currentSection = -1;
    bool sectionDropped = false;
    auto drop = [&outcome] { ++outcome.linesDropped; };

    while (!file.atEnd()) {
        // One logical line: physical lines joined where one ends in a
        // backslash, as Qt's reader joins them.
        QByteArray logical;
        QByteArray physical;
        bool overlong = false;
        do {
            if (!readPhysicalLine(file, &physical))
                overlong = true;
            else if (!overlong)
                logical += physical;
            if (logical.size() > maximumLineLength)
                overlong = true;
        } while (endsInContinuation(physical) && !file.atEnd());
        if (overlong) {
            drop();
            continue;
        }
        if (logical.isEmpty())
            break;

        const QByteArray trimmed = logical.trimmed();
        Line line;
        line.raw = logical;
        if (trimmed.startsWith('[')) {
            sectionDropped = keyDepth(trimmed) > maximumKeyDepth;
            if (sectionDropped) {
                drop();
                continue;
            }
            line.header = true;
            currentSection = lines.size();
        } else {
            if (sectionDropped) {
                drop();
                continue;
            }
            line.section = currentSection;
            const int equals = trimmed.indexOf('=');
            if (equals > 0 && !trimmed.startsWith(';')) {
                const QByteArray key = trimmed.left(equals).trimmed();
                if (isUnsafeEntry(trimmed)) {
                    drop();
                    continue;
                }
                if (keptFirst.isValid() && !keptFirst.pattern().isEmpty()) {
                    const int slash = qMax(key.lastIndexOf('/'), key.lastIndexOf('\\'));
                    line.first = keptFirst.match(QString::fromUtf8(key.mid(slash + 1))).hasMatch();
                }
            }
        }
        qint64& bytes = line.first ? firstBytes : otherBytes;
        if (bytes + line.raw.size() > maximumFileSize) {
            drop();
            continue;
        }
        bytes += line.raw.size();
        lines.append(line);
    }
    file.close();

    if (!tooLarge && outcome.linesDropped == 0)
        return outcome;
    outcome.damaged = true;

    // What the new file holds: the lines kept first with their headers, then
    // the others in file order, as far as the room goes; written in the
    // order they stood.
    QVector<bool> chosen(lines.size(), false);
    qint64 room = maximumFileSize;
    auto choose = [&](int i) {
        if (chosen[i] || lines[i].raw.size() > room)
            return false;
        chosen[i] = true;
        room -= lines[i].raw.size();
        return true;
    };
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].first)
            continue;
        const int section = lines[i].section;
        if (section >= 0 && !chosen[section] && !choose(section))
            continue;
        choose(i);
    }
    for (int i = 0; i < lines.size(); ++i) {
        const int section = lines[i].section;
        if (!lines[i].header && section >= 0 && !chosen[section] && !choose(section))
            continue;
        choose(i);
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (chosen[i])
            ++outcome.linesKept;
        else if (!lines[i].header)
            ++outcome.linesDropped;
    }

    // The damaged file is kept for the user under a name that says what it
    // is; a second damaged file the same day gets a number.
    QString aside = path + ".damaged-" + QDate::currentDate().toString(Qt::ISODate);
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + ".damaged-" + QDate::currentDate().toString(Qt::ISODate) + "-" + QString::number(n);
    if (QFile::rename(path, aside) || QFile::copy(path, aside))
        outcome.setAsidePath = aside;

    QSaveFile repaired(path);
    if (repaired.open(QIODevice::WriteOnly)) {
        for (int i = 0; i < lines.size(); ++i) {
            if (!chosen[i])
                continue;
            QByteArray raw = lines[i].raw;
            if (!raw.endsWith('\n'))
                raw += '\n';
            repaired.write(raw);
        }
        repaired.commit();
    }
    return outcome;
}

} // namespace QMWidgets
