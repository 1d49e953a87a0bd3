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

QByteArray decodeQuotedPrintable(const char* data, int size)
{
    QByteArray out;
    out.reserve(size);
    for (int i = 0; i < size; ++i) {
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

QStringList decodeValue(const char* data, int size, const QList<vCardParameter>& params, bool version21,
                        bool* windows1252)
{
    const Transfer transfer = params.isEmpty() ? Transfer::Text : transferOf(params);
    QByteArray bytes = QByteArray::fromRawData(data, size);
    if (transfer == Transfer::QuotedPrintable) {
        bytes = decodeQuotedPrintable(data, size);
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
    } else if (transfer == Transfer::Base64) {
        // Folded base64 keeps the white space of its folds; it means nothing.
        QByteArray packed;
        packed.reserve(size);
        for (int i = 0; i < size; ++i) {
            if (!isBlank(data[i]))
                packed += data[i];
        }
        bytes = packed;
    }
    QTextCodec* codec = params.isEmpty() ? nullptr : codecOf(params);
    QString text;
    if (codec) {
        text = codec->toUnicode(bytes);
    } else if (transfer == Transfer::Base64) {
        text = QString::fromUtf8(bytes);
    } else {
        bool labelled = false;
        for (const vCardParameter& parameter : params)
            labelled = labelled || parameter.type() == vCardParameter::Charset;
        // A character set the reader does not know leaves the text UTF-8.
        text = labelled ? QString::fromUtf8(bytes) : decodeUnlabelled(bytes.constData(), bytes.size(), windows1252);
    }
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    if (transfer == Transfer::Base64)
        return text.split(QLatin1Char(';'));
    return splitComponents(text, version21);
}

QStringList splitComponents(const QString& value, bool version21)
{
    if (!value.contains(QLatin1Char('\\')))
        return value.split(QLatin1Char(';'));
    QStringList components;
    QString current;
    current.reserve(value.size());
    const int size = value.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char(';')) {
            components << current;
            current.clear();
            continue;
        }
        if (c != QLatin1Char('\\') || i + 1 == size) {
            current += c;
            continue;
        }
        const QChar next = value.at(i + 1);
        if (next == QLatin1Char('\\') || next == QLatin1Char(';') || next == QLatin1Char(',')
            || next == QLatin1Char(':')) {
            current += next;
            ++i;
        } else if (!version21 && (next == QLatin1Char('n') || next == QLatin1Char('N'))) {
            current += QLatin1Char('\n');
            ++i;
        } else {
            current += c;
        }
    }
    components << current;
    return components;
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
