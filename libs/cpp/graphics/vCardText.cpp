#include "vCardText.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTextCodec>

#include <cstring>

namespace vCardText {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Length of one "item<n>." group prefix at the start of the text, or 0.
int groupPrefixLength(const char* text, int size)
{
    if (size < 6 || qstrnicmp(text, "item", 4) != 0)
        return 0;
    const void* found = std::memchr(text + 4, '.', size_t(size - 4));
    if (!found)
        return 0;
    const int dot = int(static_cast<const char*>(found) - text);
    bool number = false;
    QByteArray::fromRawData(text + 4, dot - 4).toInt(&number);
    return number ? dot + 1 : 0;
}

} // namespace

QString decode(const QByteArray& bytes)
{
    return decodeUnlabelled(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))));
}

QString decodeUnlabelled(const char* data, int size, bool* windows1252)
{
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = uchar(data[i]) < 0x80;
    if (ascii)
        return QString::fromLatin1(data, size);
    // A byte-order mark stays a character, as QString::fromUtf8 keeps it.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = QTextCodec::codecForMib(106)->toUnicode(data, size, &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    static QTextCodec* const westernEuropean = QTextCodec::codecForName("windows-1252");
    if (!westernEuropean)
        return text;
    if (windows1252)
        *windows1252 = true;
    return westernEuropean->toUnicode(data, size);
}

bool fromUnicodeWithMark(const QByteArray& bytes, QByteArray* utf8, QString* encoding, int* invalid,
                         vCardProgress* progress)
{
    const uchar* const data = reinterpret_cast<const uchar*>(bytes.constData());
    const int size = bytes.size();
    const auto begins = [&](const char* mark, int length) {
        return size >= length && std::memcmp(data, mark, size_t(length)) == 0;
    };
    int unit = 0;
    bool bigEndian = false;
    if (begins("\xFF\xFE\0\0", 4)) {
        unit = 4;
    } else if (begins("\0\0\xFE\xFF", 4)) {
        unit = 4;
        bigEndian = true;
    } else if (begins("\xFF\xFE", 2)) {
        unit = 2;
    } else if (begins("\xFE\xFF", 2)) {
        unit = 2;
        bigEndian = true;
    } else {
        return false;
    }
    *encoding = QStringLiteral("UTF-%1 (%2)")
                    .arg(unit * 8)
                    .arg(bigEndian ? QStringLiteral("big-endian") : QStringLiteral("little-endian"));
    *invalid = 0;
    const auto at = [&](int i) -> uint {
        uint value = 0;
        for (int k = 0; k < unit; ++k)
            value |= uint(data[i + k]) << (8 * (bigEndian ? unit - 1 - k : k));
        return value;
    };
    QByteArray out;
    out.reserve(unit == 2 ? size / 2 * 3 / 2 : size / 4 * 2);
    const auto append = [&out](uint code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | code >> 6);
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | code >> 12);
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | code >> 18);
            out += char(0x80 | (code >> 12 & 0x3F));
            out += char(0x80 | (code >> 6 & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    };
    int nextCheck = vCardProgress::CheckEvery;
    int i = unit;
    for (; i + unit <= size; i += unit) {
        if (progress && i >= nextCheck) {
            nextCheck = i + vCardProgress::CheckEvery;
            // Converting is told as the first tenth of the reading.
            if (!progress->at(i / 10))
                return false;
        }
        uint code = at(i);
        if (unit == 2 && QChar::isHighSurrogate(code) && i + 2 * unit <= size
            && QChar::isLowSurrogate(at(i + unit))) {
            code = QChar::surrogateToUcs4(ushort(code), ushort(at(i + unit)));
            i += unit;
        } else if (QChar::isSurrogate(code) || code > 0x10FFFF) {
            code = QChar::ReplacementCharacter;
            ++*invalid;
        }
        append(code);
    }
    if (i < size) {
        append(QChar::ReplacementCharacter);
        ++*invalid;
    }
    *utf8 = out;
    return true;
}

QString escapeLineBreaks(const QString& text)
{
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            escaped += QLatin1String("\\n");
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QString upperName(const QString& name)
{
    QString upper = name;
    for (QChar& c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return upper;
}

QByteArray withoutGroupPrefix(const QByteArray& name)
{
    // Repeated, so that what a writer gives back reads as the same name.
    // The rest is copied once at the end: a copy per prefix made a line of
    // a few hundred thousand prefixes take minutes.
    const char* const text = name.constData();
    int begin = 0;
    int end = name.size();
    while (end > begin && isBlank(text[end - 1]))
        --end;
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (const int prefix = groupPrefixLength(text + begin, end - begin)) {
        begin += prefix;
        while (begin < end && isBlank(text[begin]))
            ++begin;
    }
    return begin == 0 && end == name.size() ? name : name.mid(begin, end - begin);
}

Boundary boundary(const QByteArray& line, bool version21)
{
    // Most lines are properties: a glance at the first letter settles them.
    const char* text = line.constData();
    int first = 0;
    while (first < line.size() && isBlank(text[first]))
        ++first;
    const char letter = first < line.size() ? char(text[first] | 0x20) : 0;
    if (letter != 'b' && letter != 'e' && letter != 'i')
        return Boundary::None;
    // Exactly what the property reader would read as a BEGIN or END
    // property with the value VCARD.
    int nameEnd = 0;
    int paramsStart = 0;
    int colon = 0;
    if (!splitLine(line, &nameEnd, &paramsStart, &colon))
        return Boundary::None;
    const QByteArray name = withoutGroupPrefix(line.left(nameEnd));
    Boundary kind = Boundary::None;
    if (name.size() == 5 && qstrnicmp(name.constData(), "BEGIN", 5) == 0)
        kind = Boundary::Begin;
    else if (name.size() == 3 && qstrnicmp(name.constData(), "END", 3) == 0)
        kind = Boundary::End;
    if (kind == Boundary::None)
        return kind;
    QList<vCardParameter> params;
    if (paramsStart < colon)
        params = vCardParameter::fromByteArray(line.mid(paramsStart, colon - paramsStart));
    const QStringList values = decodeValue(text + colon + 1, line.size() - colon - 1, params, version21);
    const bool vcard = values.join(QLatin1Char(';')).trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
    return vcard ? kind : Boundary::None;
}

bool splitLine(const QByteArray& line, int* nameEnd, int* paramsStart, int* colon)
{
    const char* const text = line.constData();
    const int size = line.size();
    int i = 0;
    while (i < size && text[i] != ';' && text[i] != ':')
        ++i;
    if (i == size)
        return false;
    *nameEnd = i;
    if (text[i] == ':') {
        *paramsStart = i;
        *colon = i;
        return true;
    }
    *paramsStart = i + 1;
    bool quoted = false;
    int firstColon = -1;
    for (int j = i + 1; j < size; ++j) {
        if (text[j] == '"') {
            quoted = !quoted;
        } else if (text[j] == ':') {
            if (!quoted) {
                *colon = j;
                return true;
            }
            if (firstColon < 0)
                firstColon = j;
        }
    }
    // A quote that never closes: the first colon ends the parameters.
    if (firstColon < 0)
        return false;
    *colon = firstColon;
    return true;
}

Transfer transferOf(const QString& encoding)
{
    const QString trimmed = encoding.trimmed();
    if (trimmed.compare(QLatin1String("b"), Qt::CaseInsensitive) == 0
        || trimmed.compare(QLatin1String("BASE64"), Qt::CaseInsensitive) == 0)
        return Transfer::Base64;
    if (trimmed.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0)
        return Transfer::QuotedPrintable;
    return Transfer::Text;
}

Transfer transferOf(const QList<vCardParameter>& parameters)
{
    for (const vCardParameter& parameter : parameters) {
        if (parameter.type() == vCardParameter::Encoding)
            return transferOf(parameter.value());
    }
    return Transfer::Text;
}

namespace {

QTextCodec* lookUpCodec(const QString& charset)
{
    const QByteArray name = charset.trimmed().toLatin1();
    QTextCodec* codec = name.isEmpty() ? nullptr : QTextCodec::codecForName(name);
    if (!codec || codec->mibEnum() == 106) // UTF-8, the text's own
        return nullptr;
    static const QByteArray probe("BEGIN:VCARD;=\\,\"\t azAZ09.-");
    const bool asciiAsAscii = codec->fromUnicode(QString::fromLatin1(probe)) == probe
        && codec->toUnicode(probe) == QString::fromLatin1(probe);
    return asciiAsAscii ? codec : nullptr;
}

} // namespace

QTextCodec* codecOf(const QList<vCardParameter>& parameters)
{
    for (const vCardParameter& parameter : parameters) {
        if (parameter.type() != vCardParameter::Charset)
            continue;
        // An address book names the same few sets on every card; Qt's
        // look-up warns each time it meets a set it knows but cannot load.
        static QMutex mutex;
        static QHash<QString, QTextCodec*> known;
        const QMutexLocker lock(&mutex);
        const auto found = known.constFind(parameter.value());
        if (found != known.constEnd())
            return found.value();
        QTextCodec* codec = lookUpCodec(parameter.value());
        if (known.size() < 256)
            known.insert(parameter.value(), codec);
        return codec;
    }
    return nullptr;
}

namespace {

// Where decoding a value has come: `done` of the `size` units of stage
// `stage` of `stages` (the transfer encoding where there is one, the
// character set, the components), each told as an equal share of the
// value's piece. Whether the work is to go on.
struct Stage
{
    vCardProgress* progress = nullptr;
    int stage = 0;
    int stages = 1;
};

bool goOn(const Stage& at, qint64 done, qint64 size)
{
    return !at.progress || size <= 0 || at.progress->parts(at.stage * size + done, at.stages * size);
}

QByteArray unquote(const char* data, int size, const Stage& stage)
{
    QByteArray out;
    out.reserve(size);
    int nextCheck = vCardProgress::CheckEvery;
    for (int i = 0; i < size; ++i) {
        if (i >= nextCheck) {
            nextCheck = i + vCardProgress::CheckEvery;
            if (!goOn(stage, i, size))
                return QByteArray();
        }
        const char c = data[i];
        if (c != '=') {
            out += c;
            continue;
        }
        if (i + 2 < size && hexDigit(data[i + 1]) >= 0 && hexDigit(data[i + 2]) >= 0) {
            out += char(hexDigit(data[i + 1]) * 16 + hexDigit(data[i + 2]));
            i += 2;
            continue;
        }
        int rest = i + 1;
        while (rest < size && (data[rest] == ' ' || data[rest] == '\t'))
            ++rest;
        if (rest == size)
            break; // a soft break at the very end
        out += c;
    }
    return out;
}

// What a byte that is not part of UTF-8 is read as in Windows-1252, from
// Qt's own codec (so both readings of that code page agree).
const QChar* windows1252High()
{
    static const QVector<QChar> table = [] {
        QVector<QChar> high(128, QChar(QChar::ReplacementCharacter));
        if (QTextCodec* codec = QTextCodec::codecForName("windows-1252")) {
            for (int b = 0; b < 128; ++b) {
                const char byte = char(0x80 + b);
                const QString one = codec->toUnicode(&byte, 1);
                if (one.size() == 1)
                    high[b] = one.at(0);
            }
        }
        return high;
    }();
    return table.constData();
}

// The length of the well-formed UTF-8 sequence at `data` (1 to 4), or 0
// when the byte there does not begin one that is whole within `size`:
// overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
int utf8Sequence(const uchar* data, int size)
{
    const uchar b = data[0];
    if (b < 0x80)
        return 1;
    const auto continuation = [&](int i, uchar low, uchar high) {
        return i < size && data[i] >= low && data[i] <= high;
    };
    if (b >= 0xC2 && b <= 0xDF)
        return continuation(1, 0x80, 0xBF) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        const uchar low = b == 0xE0 ? 0xA0 : 0x80;
        const uchar high = b == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const uchar low = b == 0xF0 ? 0x90 : 0x80;
        const uchar high = b == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2, 0x80, 0xBF) && continuation(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

enum class NotUtf8 { Windows1252, Replacement };

// UTF-8 text; each byte that is not part of a well-formed sequence is read
// by `notUtf8`, and counted in `invalid`. Empty when the progress stopped.
QString decodeUtf8(const char* bytes, int size, NotUtf8 notUtf8, int* invalid, const Stage& stage)
{
    const uchar* const data = reinterpret_cast<const uchar*>(bytes);
    const QChar* const high = windows1252High();
    // Never more characters than bytes.
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    int nextCheck = vCardProgress::CheckEvery;
    int i = 0;
    while (i < size) {
        if (i >= nextCheck) {
            nextCheck = i + vCardProgress::CheckEvery;
            if (!goOn(stage, i, size))
                return QString();
        }
        // Runs of ASCII eight bytes at a time: most of a long value.
        const int runEnd = qMin(size, nextCheck);
        while (i + 8 <= runEnd) {
            quint64 eight;
            std::memcpy(&eight, data + i, 8);
            if (eight & Q_UINT64_C(0x8080808080808080))
                break;
            for (int k = 0; k < 8; ++k)
                out[k] = QChar(data[i + k]);
            out += 8;
            i += 8;
        }
        if (i >= runEnd)
            continue;
        const uchar b = data[i];
        if (b < 0x80) {
            *out++ = QChar(b);
            ++i;
            continue;
        }
        const int length = utf8Sequence(data + i, size - i);
        if (length == 0) {
            *out++ = notUtf8 == NotUtf8::Windows1252 ? high[b - 0x80] : QChar(QChar::ReplacementCharacter);
            ++*invalid;
            ++i;
            continue;
        }
        uint code = length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (data[i + k] & 0x3F);
        if (QChar::requiresSurrogates(code)) {
            *out++ = QChar(QChar::highSurrogate(code));
            *out++ = QChar(QChar::lowSurrogate(code));
        } else {
            *out++ = QChar(code);
        }
        i += length;
    }
    text.resize(int(out - text.constData()));
    return text;
}

// Text in a character set Qt knows, fed to its codec a megabyte at a time.
// Qt's codecs count no bytes they cannot read (they put U+FFFD, or drop a
// sequence the text ends inside of): `invalid` says whether the text,
// written back in that set, would not give the bytes it was read from,
// where it holds U+FFFD or would not be as long; other differences are two
// spellings of one letter, which the set allows.
QString decodeWith(QTextCodec* codec, const QByteArray& bytes, bool* invalid, const Stage& stage)
{
    QTextCodec::ConverterState state;
    QTextCodec::ConverterState backState;
    QString text;
    QByteArray back;
    const int size = bytes.size();
    bool replaced = false;
    for (int from = 0; from < size; from += vCardProgress::CheckEvery) {
        if (from > 0 && !goOn(stage, from, size))
            return QString();
        const int length = qMin(size - from, int(vCardProgress::CheckEvery));
        const QString piece = codec->toUnicode(bytes.constData() + from, length, &state);
        replaced = replaced || piece.contains(QChar(QChar::ReplacementCharacter));
        back += codec->fromUnicode(piece.constData(), piece.size(), &backState);
        text += piece;
    }
    *invalid = state.invalidChars > 0 || state.remainingChars > 0
        || ((replaced || back.size() != size) && back != bytes);
    return text;
}

// Components of decoded text, as splitComponents() cuts them (at every ";"
// and without escapes when `escapes` is false), with CR LF and lone CR as
// LF when `lineBreaks`. Runs without any of these characters are copied
// whole; text without any stays the one string. Empty when the progress
// stopped.
QStringList components(const QString& text, bool version21, bool escapes, bool lineBreaks, const Stage& stage)
{
    QStringList result;
    QString current;
    const QChar* const chars = text.constData();
    const int size = text.size();
    int run = 0; // the start of the characters not yet taken
    int nextCheck = vCardProgress::CheckEvery;
    const auto take = [&](int end) {
        if (end > run)
            current.append(chars + run, end - run);
    };
    for (int i = 0; i < size; ++i) {
        if (i >= nextCheck) {
            nextCheck = i + vCardProgress::CheckEvery;
            if (!goOn(stage, i, size))
                return QStringList();
        }
        const ushort c = chars[i].unicode();
        if (c == ';') {
            take(i);
            result << current;
            current.clear();
            run = i + 1;
        } else if (c == '\r' && lineBreaks) {
            take(i);
            current += QLatin1Char('\n');
            if (i + 1 < size && chars[i + 1] == QLatin1Char('\n'))
                ++i;
            run = i + 1;
        } else if (c == '\\' && escapes && i + 1 < size) {
            const ushort next = chars[i + 1].unicode();
            if (next == '\\' || next == ';' || next == ',' || next == ':') {
                take(i);
                run = i + 1; // the escaped character begins the next run
                ++i;
            } else if (!version21 && (next == 'n' || next == 'N')) {
                take(i);
                current += QLatin1Char('\n');
                ++i;
                run = i + 1;
            }
        }
    }
    if (run == 0 && result.isEmpty())
        return QStringList(text);
    take(size);
    result << current;
    return result;
}

} // namespace

QByteArray decodeQuotedPrintable(const char* data, int size)
{
    return unquote(data, size, Stage());
}

QStringList decodeValue(const char* data, int size, const QList<vCardParameter>& params, bool version21,
                        Guesses* guesses, vCardProgress* progress)
{
    const Transfer transfer = params.isEmpty() ? Transfer::Text : transferOf(params);
    const int stages = transfer == Transfer::Text ? 2 : 3;
    const auto stage = [&](int index) { return Stage{progress, index - (3 - stages), stages}; };
    const auto stopped = [progress] { return progress && progress->stopped(); };
    QByteArray bytes = QByteArray::fromRawData(data, size);
    if (transfer == Transfer::QuotedPrintable) {
        bytes = unquote(data, size, stage(0));
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
    } else if (transfer == Transfer::Base64) {
        // Folded base64 keeps the white space of its folds; it means nothing.
        QByteArray packed;
        packed.reserve(size);
        int nextCheck = vCardProgress::CheckEvery;
        for (int i = 0; i < size; ++i) {
            if (i >= nextCheck) {
                nextCheck = i + vCardProgress::CheckEvery;
                if (!goOn(stage(0), i, size))
                    break;
            }
            if (!isBlank(data[i]))
                packed += data[i];
        }
        bytes = packed;
    }
    if (stopped())
        return QStringList();
    QTextCodec* codec = params.isEmpty() ? nullptr : codecOf(params);
    QString charset;
    for (const vCardParameter& parameter : params) {
        if (parameter.type() == vCardParameter::Charset) {
            charset = parameter.value().trimmed();
            break;
        }
    }
    QString text;
    int invalid = 0;
    if (codec) {
        bool undecodable = false;
        text = decodeWith(codec, bytes, &undecodable, stage(1));
        if (undecodable && guesses) {
            guesses->undecodable = true;
            guesses->charset = charset;
        }
    } else if (transfer == Transfer::Base64) {
        text = decodeUtf8(bytes.constData(), bytes.size(), NotUtf8::Replacement, &invalid, stage(1));
    } else if (!charset.isEmpty()) {
        // A character set the reader does not know leaves the text UTF-8;
        // bytes that are not UTF-8 keep their letters as the code page
        // most such files come from has them, and the reader says so.
        text = decodeUtf8(bytes.constData(), bytes.size(), NotUtf8::Windows1252, &invalid, stage(1));
        if (invalid > 0 && guesses) {
            guesses->notUtf8 = true;
            guesses->charset = charset;
        }
    } else {
        text = decodeUtf8(bytes.constData(), bytes.size(), NotUtf8::Replacement, &invalid, stage(1));
        if (invalid > 0 && !stopped())
            text = decodeUnlabelled(bytes.constData(), bytes.size(), guesses ? &guesses->windows1252 : nullptr);
    }
    if (stopped())
        return QStringList();
    return components(text, version21, transfer != Transfer::Base64, true, stage(2));
}

QStringList splitComponents(const QString& value, bool version21)
{
    return components(value, version21, true, false, Stage());
}

QString joinComponents(const QStringList& components, bool version21, bool keepCommas)
{
    QString out;
    for (int index = 0; index < components.size(); ++index) {
        if (index > 0)
            out += QLatin1Char(';');
        const QString& component = components.at(index);
        const int size = component.size();
        for (int i = 0; i < size; ++i) {
            const QChar c = component.at(i);
            const bool lineBreak = c == QLatin1Char('\n') || c == QLatin1Char('\r');
            if (lineBreak) {
                if (c == QLatin1Char('\r') && i + 1 < size && component.at(i + 1) == QLatin1Char('\n'))
                    ++i;
                out += version21 ? QLatin1String("\n") : QLatin1String("\\n");
            } else if (c == QLatin1Char(';')) {
                out += QLatin1String("\\;");
            } else if (c == QLatin1Char(',') && !version21 && !keepCommas) {
                out += QLatin1String("\\,");
            } else if (c == QLatin1Char('\\')) {
                bool escape = true;
                if (version21 && i + 1 < size) {
                    // A 2.1 reader takes other backslashes as they are.
                    const QChar next = component.at(i + 1);
                    escape = next == QLatin1Char('\\') || next == QLatin1Char(';') || next == QLatin1Char(',')
                        || next == QLatin1Char(':');
                }
                out += escape ? QLatin1String("\\\\") : QLatin1String("\\");
            } else {
                out += c;
            }
        }
    }
    return out;
}

bool keepsCommas(const QString& upperName, const QList<vCardParameter>& parameters)
{
    static const QSet<QString> names{
        // Lists of items.
        QStringLiteral("N"), QStringLiteral("NICKNAME"), QStringLiteral("CATEGORIES"),
        // Addresses (URIs).
        QStringLiteral("URL"), QStringLiteral("PHOTO"), QStringLiteral("LOGO"), QStringLiteral("SOUND"),
        QStringLiteral("KEY"), QStringLiteral("SOURCE"), QStringLiteral("MEMBER"), QStringLiteral("GEO"),
        QStringLiteral("FBURL"), QStringLiteral("CALURI"), QStringLiteral("CALADRURI"), QStringLiteral("IMPP"),
        QStringLiteral("RELATED")};
    if (names.contains(upperName))
        return true;
    for (const vCardParameter& parameter : parameters) {
        if (parameter.type() != vCardParameter::Undefined)
            continue;
        const QString value = parameter.value();
        if (value.compare(QLatin1String("VALUE=uri"), Qt::CaseInsensitive) == 0
            || value.compare(QLatin1String("VALUE=url"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray encodeQuotedPrintable(const QByteArray& head, const QByteArray& value)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out = head + ':';
    out.reserve(out.size() + value.size() * 3 + value.size() / 20 + 4);
    int lineStart = 0;
    bool continuation = false;
    const int size = value.size();
    for (int i = 0; i < size; ++i) {
        const uchar c = uchar(value.at(i));
        const bool last = i + 1 == size;
        for (;;) {
            const bool lineBegins = continuation && out.size() == lineStart;
            const bool encode = c == '=' || c < 32 || c > 126 || (last && c == ' ')
                || (lineBegins && (c == ' ' || c == 'B' || c == 'b' || c == 'E' || c == 'e' || c == 'I' || c == 'i'));
            const int unit = encode ? 3 : 1;
            const int used = out.size() - lineStart;
            if (used > 0 && used + unit + (last ? 0 : 1) > LineOctets) {
                out += "=\n";
                lineStart = out.size();
                continuation = true;
                continue;
            }
            if (encode) {
                out += '=';
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += char(c);
            }
            break;
        }
    }
    return out;
}

QByteArray fold(const QByteArray& line, bool utf8, int keepWhole)
{
    if (line.size() <= LineOctets)
        return line;
    QByteArray out;
    out.reserve(line.size() + 2 * (line.size() / (LineOctets - 1) + 1));
    const int size = line.size();
    int pos = 0;
    int room = qMax(LineOctets, keepWhole);
    while (pos < size) {
        int take = qMin(room, size - pos);
        if (utf8) {
            while (take > 1 && pos + take < size && (uchar(line.at(pos + take)) & 0xC0) == 0x80)
                --take;
        }
        out.append(line.constData() + pos, take);
        pos += take;
        if (pos < size)
            out += "\n ";
        room = LineOctets - 1;
    }
    return out;
}

} // namespace vCardText
