#include "SettingsFileCheck.h"

#include <MTools/FileSaver.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace QMWidgets {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("QMWidgets::SettingsFileCheck", text);
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return tr("a folder");
    if (S_ISFIFO(mode))
        return tr("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("a device");
    if (S_ISSOCK(mode))
        return tr("a socket");
    return tr("not a regular file");
}

// The largest damaged file copied aside: the copy is made only where the
// file cannot take a second name, and must not fill the disk or memory.
constexpr qint64 maximumCopySize = 4 * SettingsFileCheck::maximumFileSize;

// Copies the file at `from` (through a link) to the new name `to`, with
// its access rights, on the disk: only the parts that hold data, so that a
// sparse file stays sparse, and nothing of a file larger than
// maximumCopySize. Empty when done, else why not; nothing is left at `to`.
QString copyFile(const QString& from, const QString& to)
{
    const QByteArray target = QFile::encodeName(to);
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return MTools::FileSaver::reasonForError(errno);
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
        ::close(in);
        return MTools::FileSaver::reasonForError(error);
    }
    // Decided by the size the file gives: the repair written in place
    // afterwards keeps the earlier contents in memory until it is done.
    if (info.st_size > maximumCopySize) {
        ::close(in);
        return tr("it is too large to be copied aside");
    }
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return MTools::FileSaver::reasonForError(error);
    }
    int error = 0;
    QString problem;
    qint64 copied = 0;
    char block[65536];
    off_t position = 0;
    while (error == 0 && problem.isEmpty()) {
        // The next part that holds data; file systems without holes give
        // the whole file.
        off_t data = ::lseek(in, position, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break;
            if (errno != EINVAL) {
                error = errno;
                break;
            }
            data = position;
        }
        const ssize_t got = ::pread(in, block, sizeof block, data);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0)
            break;
        copied += got;
        if (copied > maximumCopySize) {
            problem = tr("it is too large to be copied aside");
            break;
        }
        if (::lseek(out, data, SEEK_SET) != data) {
            error = errno;
            break;
        }
        if (!MTools::FileSaver::writeAll(out, QByteArray::fromRawData(block, int(got)), &error))
            break;
        position = data + got;
    }
    // The holes after the last data.
    if (error == 0 && problem.isEmpty() && ::ftruncate(out, qMax<off_t>(info.st_size, position)) != 0)
        error = errno;
    if (error == 0 && problem.isEmpty() && ::fsync(out) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    ::close(in);
    if (error != 0 && problem.isEmpty())
        problem = MTools::FileSaver::reasonForError(error);
    if (!problem.isEmpty())
        ::unlink(target.constData());
    return problem;
}

// A free name beside `path` that says the file there was found damaged; a
// second one the same day gets a number.
QString asideName(const QString& path)
{
    const QString stem = path + ".damaged-" + QDate::currentDate().toString(Qt::ISODate);
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = stem + "-" + QString::number(n);
    return aside;
}

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// What Qt's reader skips before a line: blanks, tabs and line ends only.
inline bool isIniSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The bytes that Qt's line reader only takes, in a line and in a comment:
// all but those the reader below looks at.
const bool* plainInLine()
{
    static const auto table = [] {
        std::array<bool, 256> plain{};
        plain.fill(true);
        for (const char c : { '=', '\n', '\r', '\\', '"', ';' })
            plain[uchar(c)] = false;
        return plain;
    }();
    return table.data();
}

const bool* plainInComment()
{
    static const auto table = [] {
        std::array<bool, 256> plain{};
        plain.fill(true);
        plain[uchar('\n')] = false;
        plain[uchar('\r')] = false;
        return plain;
    }();
    return table.data();
}

// One call of Qt's line reader: from where the previous one stopped to
// where this one stops. The line itself is the part from `lineStart` on;
// what stands before it is blanks, line ends and comments.
struct Unit
{
    QByteArray raw;
    bool overlong = false;   // longer than any line kept; `raw` is then empty
    bool atEnd = false;      // stopped by the end of the file
    bool cut = false;        // stopped by the end of what is read of a longer file
    qint64 lineStart = -1;
    qint64 lineLength = 0;
    qint64 equals = -1;      // the first "=" outside quotes
    char first = 0;          // the line's first byte
    bool spaceOnlyBefore = true; // nothing but blanks and tabs before the line
};

// Qt's INI line reader, fed from a device in blocks so that a file of any
// size is read in bounded memory. Qt stops a line at a line end or a ";"
// outside double quotes, goes on over an escaped line end (and the second
// byte of a "\r\n" or "\n\r" pair after a backslash), and takes a ";" at the
// start of a line for a comment that runs to the line's end.
class UnitReader
{
public:
    // Reads no more than `budget` bytes of the device (all of it for a
    // negative budget).
    UnitReader(QIODevice& device, int maximumUnit, qint64 budget)
        : m_device(device)
        , m_maximumUnit(maximumUnit)
        , m_budget(budget)
    {
    }

    // Qt starts reading after a UTF-8 byte-order mark, and then takes the
    // values as UTF-8.
    bool skipByteOrderMark()
    {
        const QByteArray head = m_device.peek(3);
        if (head != QByteArray(kByteOrderMark))
            return false;
        m_device.read(3);
        if (m_budget >= 0)
            m_budget = qMax<qint64>(m_budget - 3, 0);
        return true;
    }

    bool next(Unit* unit)
    {
        *unit = Unit();
        if (!fill())
            return false;
        enum State { Leading, Body, Escaped, EscapedPair, Comment, CommentLeading } state = Leading;
        bool inQuotes = false;
        char escaped = 0;
        // Offset in the unit of the byte at m_pos; the bytes taken are
        // copied into the unit a block at a time.
        qint64 pos = 0;
        int spanStart = m_pos;
        auto keepSpan = [&] {
            if (unit->overlong || m_pos == spanStart)
                return;
            if (unit->raw.size() + (m_pos - spanStart) > m_maximumUnit) {
                unit->overlong = true;
                unit->raw = QByteArray();
                return;
            }
            unit->raw.append(m_buffer + spanStart, m_pos - spanStart);
        };
        for (;;) {
            if (m_pos == m_length) {
                keepSpan();
                if (!fill()) {
                    unit->atEnd = true;
                    unit->cut = m_cut;
                    break;
                }
                spanStart = m_pos;
            }
            // Bytes that change nothing in a line or a comment are taken in
            // one go, so that a line of megabytes (a file's hole reads as
            // one) costs little more than reading it.
            if (state == Body || state == Comment) {
                const bool* const plain = state == Body ? plainInLine() : plainInComment();
                const int from = m_pos;
                while (m_pos < m_length && plain[uchar(m_buffer[m_pos])])
                    ++m_pos;
                pos += m_pos - from;
                if (m_pos == m_length)
                    continue;
            }
            const char c = m_buffer[m_pos];
            bool take = true;
            bool stop = false;
            switch (state) {
            case Leading:
            case CommentLeading:
                if (isIniSpace(c)) {
                    if (c != ' ' && c != '\t')
                        unit->spaceOnlyBefore = false;
                } else {
                    unit->lineStart = pos;
                    unit->first = c;
                    state = Body;
                    take = false;
                }
                break;
            case Escaped:
                escaped = c;
                state = EscapedPair;
                break;
            case EscapedPair:
                state = Body;
                take = (escaped == '\n' && c == '\r') || (escaped == '\r' && c == '\n');
                break;
            case Comment:
                if (c == '\n' || c == '\r') {
                    state = CommentLeading;
                    take = false;
                }
                break;
            case Body:
                switch (c) {
                case '=':
                    if (!inQuotes && unit->equals < 0)
                        unit->equals = pos;
                    break;
                case '\n':
                case '\r':
                    if (pos == unit->lineStart)
                        unit->lineStart = pos + 1;
                    else if (!inQuotes)
                        stop = true;
                    break;
                case '\\':
                    state = Escaped;
                    break;
                case '"':
                    inQuotes = !inQuotes;
                    break;
                case ';':
                    if (pos == unit->lineStart) {
                        unit->lineStart = -1;
                        unit->spaceOnlyBefore = false;
                        state = Comment;
                    } else if (!inQuotes) {
                        stop = true;
                    }
                    break;
                default:
                    break;
                }
                break;
            }
            if (stop) {
                keepSpan();
                break;
            }
            if (take) {
                ++m_pos;
                ++pos;
            }
        }
        unit->lineLength = unit->lineStart < 0 ? 0 : pos - unit->lineStart;
        return true;
    }

private:
    // Whether there is a byte at m_pos, reading the next block if needed.
    bool fill()
    {
        if (m_pos < m_length)
            return true;
        m_pos = 0;
        m_length = 0;
        if (m_budget == 0) {
            char more;
            m_cut = m_device.peek(&more, 1) == 1;
            return false;
        }
        const qint64 wanted = m_budget < 0 ? qint64(sizeof m_buffer) : qMin<qint64>(sizeof m_buffer, m_budget);
        const qint64 got = m_device.read(m_buffer, wanted);
        if (got <= 0)
            return false;
        m_length = int(got);
        if (m_budget > 0)
            m_budget -= got;
        return true;
    }

    QIODevice& m_device;
    const int m_maximumUnit;
    qint64 m_budget;
    bool m_cut = false;
    char m_buffer[65536];
    int m_pos = 0;
    int m_length = 0;
};

// Qt's unescaping of a key or a section name: "\" stands for "/", "%XX"
// and "%UXXXX" for a character given in hexadecimal, anything else for the
// Latin-1 character of its byte.
QString unescapedKey(const QByteArray& key, int from, int to)
{
    QString result;
    result.reserve(to - from);
    int i = from;
    while (i < to) {
        int ch = uchar(key.at(i));
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != '%' || i == to - 1) {
            result += QLatin1Char(char(ch));
            ++i;
            continue;
        }
        int numDigits = 2;
        int firstDigitPos = i + 1;
        ch = key.at(i + 1);
        if (ch == 'U') {
            ++firstDigitPos;
            numDigits = 4;
        }
        if (firstDigitPos + numDigits > to) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        bool ok = false;
        ch = key.mid(firstDigitPos, numDigits).toInt(&ok, 16);
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(ch);
        i = firstDigitPos + numDigits;
    }
    return result;
}

void chopTrailingBlanks(QString& text, int limit)
{
    int n = text.size() - 1;
    while (n >= limit && (text.at(n) == QLatin1Char(' ') || text.at(n) == QLatin1Char('\t')))
        text.truncate(n--);
}

// Qt's unescaping of a value: C escapes, double quotes that keep commas
// and blanks, and commas outside quotes that make the value a list.
// Returns whether it is a list.
bool unescapedValue(const char* str, int from, int to, QTextCodec* codec, QString& text, QStringList& list)
{
    static const char escapeCodes[][2] = { { 'a', '\a' }, { 'b', '\b' }, { 'f', '\f' }, { 'n', '\n' },
                                           { 'r', '\r' }, { 't', '\t' }, { 'v', '\v' }, { '"', '"' },
                                           { '?', '?' },  { '\'', '\'' }, { '\\', '\\' } };
    static const char hexDigits[] = "0123456789ABCDEF";
    bool isList = false;
    bool inQuotes = false;
    bool currentIsQuoted = false;
    // Only the low 16 bits make the character, however many digits follow.
    uint escapeValue = 0;
    int i = from;
    int chopLimit = 0;
    char ch = 0;

skipBlanks:
    while (i < to && ((ch = str[i]) == ' ' || ch == '\t'))
        ++i;
normal:
    chopLimit = text.size();
    while (i < to) {
        switch (str[i]) {
        case '\\': {
            ++i;
            if (i >= to)
                goto end;
            ch = str[i++];
            for (const auto& code : escapeCodes) {
                if (ch == code[0]) {
                    text += QLatin1Char(code[1]);
                    goto normal;
                }
            }
            if (ch == 'x') {
                escapeValue = 0;
                if (i >= to)
                    goto end;
                ch = str[i];
                if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f'))
                    goto hexEscape;
            } else if (ch >= '0' && ch <= '7') {
                escapeValue = uint(ch - '0');
                goto octalEscape;
            } else if (ch == '\n' || ch == '\r') {
                if (i < to) {
                    const char ch2 = str[i];
                    if ((ch2 == '\n' || ch2 == '\r') && ch2 != ch)
                        ++i;
                }
            }
            // Any other escaped character is dropped with its backslash.
            chopLimit = text.size();
            break;
        }
        case '"':
            ++i;
            currentIsQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                goto skipBlanks;
            break;
        case ',':
            if (!inQuotes) {
                if (!currentIsQuoted)
                    chopTrailingBlanks(text, chopLimit);
                if (!isList) {
                    isList = true;
                    list.clear();
                }
                list.append(text);
                text.clear();
                currentIsQuoted = false;
                ++i;
                goto skipBlanks;
            }
            Q_FALLTHROUGH();
        default: {
            int j = i + 1;
            while (j < to) {
                ch = str[j];
                if (ch == '\\' || ch == '"' || ch == ',')
                    break;
                ++j;
            }
            if (codec) {
                text += codec->toUnicode(str + i, j - i);
            } else {
                const int n = text.size();
                text.resize(n + (j - i));
                QChar* out = text.data() + n;
                for (int k = i; k < j; ++k)
                    *out++ = QLatin1Char(str[k]);
            }
            i = j;
        }
        }
    }
    if (!currentIsQuoted)
        chopTrailingBlanks(text, chopLimit);
    goto end;

hexEscape:
    if (i >= to) {
        text += QChar(ushort(escapeValue & 0xffffu));
        goto end;
    }
    ch = str[i];
    if (ch >= 'a')
        ch = char(ch - ('a' - 'A'));
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) {
        escapeValue = ((escapeValue << 4) + uint(std::strchr(hexDigits, ch) - hexDigits)) & 0xfffffu;
        ++i;
        goto hexEscape;
    }
    text += QChar(ushort(escapeValue & 0xffffu));
    goto normal;

octalEscape:
    if (i >= to) {
        text += QChar(ushort(escapeValue & 0xffffu));
        goto end;
    }
    ch = str[i];
    if (ch >= '0' && ch <= '7') {
        escapeValue = ((escapeValue << 3) + uint(ch - '0')) & 0xfffffu;
        ++i;
        goto octalEscape;
    }
    text += QChar(ushort(escapeValue & 0xffffu));
    goto normal;

end:
    if (isList)
        list.append(text);
    return isList;
}

// Qt decodes an element that begins with "@Variant(" or "@DateTime(" (and
// ends in ")") through its data stream; the program writes a text that
// begins with "@" as "@@".
bool isSerialised(const QString& element)
{
    return element.startsWith(QLatin1String("@Variant(")) || element.startsWith(QLatin1String("@DateTime("));
}

bool holdsSerialised(const QString& text, const QStringList& list, bool isList)
{
    if (!isList)
        return isSerialised(text);
    return std::any_of(list.cbegin(), list.cend(), isSerialised);
}

// The section a header line opens, with its "/" ("" for [General]).
QString sectionOf(const QByteArray& raw, qint64 lineStart, qint64 lineLength)
{
    const int start = int(lineStart);
    const int end = int(lineStart + lineLength);
    const int close = raw.indexOf(']', start);
    QByteArray name = (close < 0 || close >= end) ? raw.mid(start + 1, end - start - 1)
                                                  : raw.mid(start + 1, close - start - 1);
    name = name.trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    QString section;
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        section = QLatin1String(name.constData() + 1);
    else
        section = unescapedKey(name, 0, name.size());
    return section + QLatin1Char('/');
}

int depthOf(const QString& key)
{
    return key.count(QLatin1Char('/'));
}

struct Parsed
{
    enum Kind { Blank, Header, Entry, Other } kind = Blank;
    QString section;   // for a header: the section it opens
    SettingsFileCheck::Entry entry;
};

// What Qt makes of one unit in `section`. `keyPrefix` is put before the
// key's bytes: the byte-order mark that Qt's section reader, unlike its
// file reader, reads as part of the first line.
Parsed parse(const Unit& unit, const QString& section, QTextCodec* codec, const QByteArray& keyPrefix)
{
    Parsed parsed;
    if (unit.lineLength == 0)
        return parsed;
    if (unit.first == '[') {
        parsed.kind = Parsed::Header;
        if (!unit.overlong)
            parsed.section = sectionOf(unit.raw, unit.lineStart, unit.lineLength);
        return parsed;
    }
    if (unit.equals < 0 || unit.overlong) {
        parsed.kind = Parsed::Other;
        return parsed;
    }
    parsed.kind = Parsed::Entry;
    const char* data = unit.raw.constData();
    // Blanks before the "=" are not part of the key; where the key is
    // blank, Qt's line began at the byte-order mark and the blanks after it
    // go too.
    QByteArray key = keyPrefix + unit.raw.mid(int(unit.lineStart), int(unit.equals - unit.lineStart));
    int keyEnd = key.size();
    while (keyEnd > 0 && (key.at(keyEnd - 1) == ' ' || key.at(keyEnd - 1) == '\t'))
        --keyEnd;
    key.truncate(keyEnd);
    parsed.entry.key = section + unescapedKey(key, 0, key.size());
    parsed.entry.isList = unescapedValue(data, int(unit.equals) + 1, int(unit.lineStart + unit.lineLength),
                                         codec, parsed.entry.text, parsed.entry.list);
    return parsed;
}

// The units of a settings text as Qt's reader takes them, each with
// whether it harms: a line too long to keep, a section or key deeper than
// allowed, a serialised value, or a line of a section that harms. Keeping a
// text and only reading it judge by this one walk, so they cannot disagree.
class SettingsWalk
{
public:
    struct Step
    {
        Unit unit;
        Parsed parsed;   // nothing for a line too long to keep
        bool harms = false;
    };

    SettingsWalk(QIODevice& device, int maximumUnit, qint64 budget)
        : m_reader(device, maximumUnit, budget)
        , m_byteOrderMark(m_reader.skipByteOrderMark())
        , m_codec(m_byteOrderMark ? QTextCodec::codecForName("UTF-8") : nullptr)
    {
    }

    bool byteOrderMark() const { return m_byteOrderMark; }

    bool next(Step* step)
    {
        if (!m_reader.next(&step->unit))
            return false;
        const Unit& unit = step->unit;
        QByteArray keyPrefix;
        if (m_firstUnit && m_byteOrderMark && unit.spaceOnlyBefore && !unit.overlong)
            keyPrefix = kByteOrderMark + unit.raw.left(int(qMax<qint64>(unit.lineStart, 0)));
        m_firstUnit = false;
        if (unit.lineLength == 0)
            return false;
        if (unit.overlong || unit.cut) {
            // A line cut off where reading stopped is not what the file
            // says; a section whose header is lost would hand its keys to the
            // section before.
            if (unit.first == '[')
                m_sectionDropped = true;
            step->parsed = Parsed();
            step->harms = true;
            return true;
        }
        step->parsed = parse(unit, m_section, m_codec, keyPrefix);
        const Parsed& parsed = step->parsed;
        if (parsed.kind == Parsed::Header) {
            m_section = parsed.section;
            m_sectionDropped = depthOf(parsed.section) - 1 > SettingsFileCheck::maximumKeyDepth;
            step->harms = m_sectionDropped;
        } else if (parsed.kind == Parsed::Entry) {
            const SettingsFileCheck::Entry& entry = parsed.entry;
            step->harms = m_sectionDropped || depthOf(entry.key) > SettingsFileCheck::maximumKeyDepth
                          || holdsSerialised(entry.text, entry.list, entry.isList);
        } else {
            step->harms = m_sectionDropped;
        }
        return true;
    }

private:
    UnitReader m_reader;
    bool m_byteOrderMark;
    QTextCodec* m_codec;
    QString m_section;
    bool m_sectionDropped = false;
    bool m_firstUnit = true;
};

struct Line
{
    QByteArray raw;
    bool atEnd = false;
    int section = -1;     // index of its section's header line, -1 before any
    bool header = false;
    bool first = false;   // one of the lines kept first
};

struct Judgement
{
    bool damaged = false;
    int linesDropped = 0;
    int linesKept = 0;
    QByteArray keptText;
};

// Reads a settings text as Qt would and keeps what Qt can read safely.
Judgement judge(QIODevice& device, qint64 size, const QRegularExpression& keptFirst)
{
    Judgement judgement;
    const bool tooLarge = size > SettingsFileCheck::maximumFileSize;
    SettingsWalk walk(device, SettingsFileCheck::maximumLineLength, SettingsFileCheck::maximumReadSize);
    const bool byteOrderMark = walk.byteOrderMark();
    const bool sortFirst = keptFirst.isValid() && !keptFirst.pattern().isEmpty();

    // Lines kept in memory are bounded whatever the file's size: those kept
    // first and the others each up to the largest file kept.
    QVector<Line> lines;
    qint64 firstBytes = 0;
    qint64 otherBytes = 0;
    int currentSection = -1;
    auto drop = [&judgement] { ++judgement.linesDropped; };

    SettingsWalk::Step step;
    while (walk.next(&step)) {
        if (step.harms) {
            drop();
            continue;
        }
        const Parsed& parsed = step.parsed;
        Line line;
        line.raw = step.unit.raw;
        line.atEnd = step.unit.atEnd;
        if (parsed.kind == Parsed::Header) {
            line.header = true;
            currentSection = lines.size();
        } else {
            line.section = currentSection;
            if (parsed.kind == Parsed::Entry && sortFirst) {
                const QString& key = parsed.entry.key;
                const QString name = key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
                line.first = keptFirst.match(name).hasMatch();
            }
        }
        qint64& bytes = line.first ? firstBytes : otherBytes;
        if (bytes + line.raw.size() > SettingsFileCheck::maximumFileSize) {
            drop();
            continue;
        }
        bytes += line.raw.size();
        lines.append(line);
    }

    if (!tooLarge && judgement.linesDropped == 0)
        return judgement;
    judgement.damaged = true;

    // What the new text holds: the lines kept first with their headers,
    // then the others in file order, as far as the room goes; written in
    // the order they stood.
    QVector<bool> chosen(lines.size(), false);
    qint64 room = SettingsFileCheck::maximumFileSize - 4;
    auto choose = [&](int i) {
        if (chosen[i] || lines[i].raw.size() + 1 > room)
            return false;
        chosen[i] = true;
        room -= lines[i].raw.size() + 1;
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
    QByteArray& kept = judgement.keptText;
    if (byteOrderMark)
        kept += kByteOrderMark;
    for (int i = 0; i < lines.size(); ++i) {
        if (chosen[i]) {
            ++judgement.linesKept;
            // The line ends before it are Qt's blanks; the line end written
            // after each kept line stands for them.
            const QByteArray& raw = lines[i].raw;
            int from = 0;
            while (from < raw.size() && (raw.at(from) == '\n' || raw.at(from) == '\r'))
                ++from;
            kept += from == 0 ? raw : raw.mid(from);
            // Each line ends where Qt's reader ended it; a line end after it
            // keeps it apart from the next one kept. Only the file's last
            // line can have stopped at the end, and it stays last.
            if (!lines[i].atEnd)
                kept += '\n';
        } else if (!lines[i].header) {
            ++judgement.linesDropped;
        }
    }
    return judgement;
}

// Judges the text again until nothing more is dropped: what is kept must
// read the same way on its own, whatever stood around it before.
Judgement judgeFile(QIODevice& device, qint64 size, const QRegularExpression& keptFirst)
{
    Judgement judgement = judge(device, size, keptFirst);
    for (int round = 0; judgement.damaged && round < 3; ++round) {
        QBuffer buffer(&judgement.keptText);
        buffer.open(QIODevice::ReadOnly);
        const Judgement again = judge(buffer, judgement.keptText.size(), keptFirst);
        if (!again.damaged)
            return judgement;
        judgement.keptText = again.keptText;
        judgement.linesDropped += again.linesDropped;
        judgement.linesKept = again.linesKept;
    }
    if (judgement.damaged) {
        // Never seen; should the kept text still not read cleanly, nothing
        // of it is handed on.
        QBuffer buffer(&judgement.keptText);
        buffer.open(QIODevice::ReadOnly);
        if (judge(buffer, judgement.keptText.size(), keptFirst).damaged) {
            judgement.linesDropped += judgement.linesKept;
            judgement.linesKept = 0;
            judgement.keptText.clear();
        }
    }
    return judgement;
}

SettingsFileCheck::Outcome examineDevice(QIODevice& device, qint64 size, const QRegularExpression& keptFirst)
{
    SettingsFileCheck::Outcome outcome;
    const Judgement judgement = judgeFile(device, size, keptFirst);
    outcome.damaged = judgement.damaged;
    outcome.linesDropped = judgement.linesDropped;
    outcome.linesKept = judgement.linesKept;
    outcome.keptText = judgement.keptText;
    return outcome;
}

// Opens a regular file for reading without waiting on a pipe's writer; -1
// with the system's error number in `error` (EINVAL for what is no regular
// file), else the descriptor and the file's size.
int openRegular(const QString& path, qint64* size, int* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *error = S_ISREG(info.st_mode) ? errno : EINVAL;
        ::close(fd);
        return -1;
    }
    *size = info.st_size;
    return fd;
}

SettingsFileCheck::Outcome examineFile(const QString& path, const QRegularExpression& keptFirst)
{
    qint64 size = 0;
    int error = 0;
    const int fd = openRegular(path, &size, &error);
    if (fd < 0)
        return SettingsFileCheck::Outcome();
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return SettingsFileCheck::Outcome();
    }
    // The size as it stood when opened decides; what is read is bounded
    // whatever it becomes.
    return examineDevice(file, size, keptFirst);
}

// The entries of a settings text in the order Qt's reader applies them,
// and, in `damaged`, whether anything in it makes the text damaged (the
// same judgement as judge()'s, without keeping the lines).
QVector<SettingsFileCheck::Entry> readEntries(QIODevice& device, int maximumUnit, qint64 budget, bool* damaged)
{
    SettingsWalk walk(device, maximumUnit, budget);
    struct Placed
    {
        QString section;
        SettingsFileCheck::Entry entry;
    };
    QVector<Placed> placed;
    QString section;
    bool harm = false;
    SettingsWalk::Step step;
    while (walk.next(&step)) {
        harm = harm || step.harms;
        if (step.parsed.kind == Parsed::Header)
            section = step.parsed.section;
        else if (step.parsed.kind == Parsed::Entry)
            placed.append({ section, std::move(step.parsed.entry) });
    }
    if (damaged)
        *damaged = harm;
    // Qt gathers the lines of each section, sections of one name together,
    // and reads the sections in the order of their names.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.section < b.section; });
    QVector<SettingsFileCheck::Entry> result;
    result.reserve(placed.size());
    for (Placed& p : placed)
        result.append(std::move(p.entry));
    return result;
}

} // namespace

bool SettingsFileCheck::holdsSerialisedValue(const QByteArray& rawValue)
{
    QString text;
    QStringList list;
    const bool isList = unescapedValue(rawValue.constData(), 0, rawValue.size(), nullptr, text, list);
    return holdsSerialised(text, list, isList);
}

QVector<SettingsFileCheck::Entry> SettingsFileCheck::entries(const QByteArray& text)
{
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // No line is too long here: this is what Qt itself would make of it.
    return readEntries(buffer, std::numeric_limits<int>::max() - 1, -1, nullptr);
}

SettingsFileCheck::Outcome SettingsFileCheck::examine(const QString& path, const QRegularExpression& keptFirst)
{
    return examineFile(path, keptFirst);
}

SettingsFileCheck::Outcome SettingsFileCheck::examine(QIODevice& device, qint64 size,
                                                      const QRegularExpression& keptFirst, QVector<Entry>* entries)
{
    if (!entries)
        return examineDevice(device, size, keptFirst);
    // One reading for a healthy text, the common case; a damaged one is
    // read again for what can be kept.
    bool damaged = size > maximumFileSize;
    QVector<Entry> read;
    if (!damaged)
        read = readEntries(device, maximumLineLength, maximumFileSize, &damaged);
    if (!damaged) {
        *entries = std::move(read);
        return Outcome();
    }
    if (!device.seek(0)) {
        Outcome outcome;
        outcome.damaged = true;
        return outcome;
    }
    Outcome outcome = examineDevice(device, size, keptFirst);
    if (outcome.damaged) {
        *entries = SettingsFileCheck::entries(outcome.keptText);
    } else if (device.seek(0)) {
        // Both readings agree on what harms; should they not, the whole
        // text as the thorough one judged it.
        *entries = SettingsFileCheck::entries(device.readAll());
    }
    return outcome;
}

SettingsFileCheck::Outcome SettingsFileCheck::repair(const QString& path, const QRegularExpression& keptFirst)
{
    Outcome outcome = examineFile(path, keptFirst);
    if (!outcome.damaged)
        return outcome;

    // The damaged file is kept for the user under a name that says what it
    // is, beside the file itself where the name is a link: the file takes
    // that second name as the repair takes its place, so nothing of it is
    // copied. A file with other names is repaired in place for them all,
    // so it is kept as a copy, which a file too large does not get.
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    const bool link = ::lstat(name.constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
    const QString file = link ? QFileInfo(path).canonicalFilePath() : path;
    struct stat info {};
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &info) != 0) {
        outcome.repairProblem = MTools::FileSaver::reasonForError(errno);
        return outcome;
    }
    const QString aside = asideName(file);
    if (info.st_nlink == 1) {
        outcome.repairProblem = MTools::FileSaver::save(file, outcome.keptText, aside);
        if (outcome.repairProblem.isEmpty()) {
            outcome.setAsidePath = aside;
            return outcome;
        }
        // Where the second name cannot be given, the copy below.
        if (QFileInfo(aside).exists())
            return outcome;
    }
    const QString copyProblem = copyFile(file, aside);
    if (!copyProblem.isEmpty()) {
        outcome.repairProblem = copyProblem;
        return outcome;
    }
    outcome.repairProblem = MTools::FileSaver::save(file, outcome.keptText);
    if (outcome.repairProblem.isEmpty()) {
        outcome.setAsidePath = aside;
    } else {
        // The file stays as it was, so the copy is not needed.
        QFile::remove(aside);
    }
    return outcome;
}

QString SettingsFileCheck::readWhole(const QString& path, QByteArray* text, bool* missing)
{
    text->clear();
    if (missing)
        *missing = false;
    // Qt's reader takes a name that leads to nothing (a link to nothing, a
    // circle of links) for an empty file, and opens anything else.
    struct stat named {};
    if (::stat(QFile::encodeName(path).constData(), &named) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ELOOP || error == ENOTDIR) {
            if (missing)
                *missing = true;
            return tr("does not exist");
        }
        return tr("cannot be read: %1").arg(MTools::FileSaver::reasonForError(error));
    }
    if (!S_ISREG(named.st_mode))
        return tr("is %1").arg(kindOf(named.st_mode));
    qint64 size = 0;
    int error = 0;
    const int fd = openRegular(path, &size, &error);
    if (fd < 0) {
        if (error == ENOENT && missing)
            *missing = true;
        return error == ENOENT ? tr("does not exist") : tr("cannot be read: %1").arg(MTools::FileSaver::reasonForError(error));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return tr("cannot be read");
    }
    // Decided by the size it gives, without reading it.
    if (size > maximumFileSize)
        return tr("is larger than %1 MB").arg(maximumFileSize / (1024 * 1024));
    QByteArray bytes = file.read(maximumFileSize + 1);
    if (bytes.size() > maximumFileSize)
        return tr("is larger than %1 MB").arg(maximumFileSize / (1024 * 1024));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    bool damaged = false;
    readEntries(buffer, maximumLineLength, -1, &damaged);
    if (damaged)
        return tr("holds values that could harm the program");
    *text = bytes;
    return QString();
}

QString SettingsFileCheck::notAFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    // What cannot be looked at (a folder that cannot be searched) is left
    // to the store, which then reads nothing from it.
    if (::lstat(name.constData(), &entry) != 0 || S_ISREG(entry.st_mode))
        return QString();
    if (!S_ISLNK(entry.st_mode))
        return kindOf(entry.st_mode);
    struct stat named {};
    if (::stat(name.constData(), &named) == 0)
        return S_ISREG(named.st_mode) ? QString() : tr("a link to %1").arg(kindOf(named.st_mode));
    if (errno == ELOOP)
        return tr("a link that leads round in a circle");
    if (errno == ENOENT)
        return tr("a link to %1, which does not exist").arg(QFileInfo(path).symLinkTarget());
    return QString();
}

QString SettingsFileCheck::setAside(const QString& path, QString* asidePath)
{
    const QString aside = asideName(path);
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        return MTools::FileSaver::reasonForError(errno);
    if (asidePath)
        *asidePath = aside;
    return QString();
}

} // namespace QMWidgets
