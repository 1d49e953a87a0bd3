/*
 * Converts contact-card properties to bytes and back. Reading takes logical lines from the line
 * reader, lets BEGIN and END lines reset the version, and hands each other line to fromLine(),
 * which splits off the head and has vCardText decode the value. The version found on a VERSION
 * line steers how the lines after it are read, so lines must be handled in order. Writing goes the
 * other way: the components are escaped and joined, converted to the character set, and then
 * folded, left plain or sent as quoted-printable, depending on the version and the encoding
 * parameter.
 */
#include "vCardProperty.h"

#include "vCardText.h"

#include "vCardLineReader.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTextCodec>

namespace {

QList<vCardParameter> parseParameters(const QString& text)
{
    return vCardParameter::fromByteArray(text.toUtf8());
}

} // namespace

vCardProperty::vCardProperty(const QString& name, const QStringList& values, const QList<vCardParameter>& params)
    : m_name(name)
    , m_values(values)
    , m_params(params)
{
}

// The split is a plain one that knows no escapes: "a\;b" becomes the two values "a\" and "b". Text
// that holds escaped semicolons has to come in as a list.
vCardProperty::vCardProperty(const QString& name, const QString& value, const QList<vCardParameter>& params)
    : vCardProperty(name, value.split(QLatin1Char(';')), params)
{
}

vCardProperty::vCardProperty(const QString& name, const QString& value, const QString& params)
    : vCardProperty(name, value.split(QLatin1Char(';')), parseParameters(params))
{
}

vCardProperty::vCardProperty(const QString& name, const QStringList& values, const QString& params)
    : vCardProperty(name, values, parseParameters(params))
{
}

QString vCardProperty::value() const
{
    // Nothing is escaped here, so a ";" inside a component can no longer be told from a separator.
    return m_values.join(QLatin1Char(';'));
}

bool vCardProperty::isValid() const
{
    if (m_name.isEmpty() || m_values.isEmpty())
        return false;
    for (const vCardParameter& parameter : m_params) {
        if (!parameter.isValid())
            return false;
    }
    return true;
}

bool vCardProperty::operator==(const vCardProperty& other) const
{
    // Values must match in case, order and division: the single value "a;b" differs from the pair
    // "a" and "b", though value() gives the same text for both.
    return vCardText::upperName(m_name) == vCardText::upperName(other.m_name) && m_values == other.m_values;
}

namespace {

// The parameters with every encoding parameter replaced by one of
// `encoding` (none when empty), where the first one stood.
QList<vCardParameter> withEncoding(const QList<vCardParameter>& params, const QString& encoding)
{
    QList<vCardParameter> out;
    // With an empty encoding the place counts as taken from the start, so encoding parameters are
    // dropped and none is added at the end.
    bool placed = encoding.isEmpty();
    for (const vCardParameter& parameter : params) {
        if (parameter.type() != vCardParameter::Encoding) {
            out << parameter;
        } else if (!placed) {
            out << vCardParameter(encoding, vCardParameter::Encoding);
            placed = true;
        }
    }
    if (!placed)
        out << vCardParameter(encoding, vCardParameter::Encoding);
    return out;
}

// Picks the same parameter that vCardText::transferOf() goes by, so the encoding written is the
// one the value was treated as.
QString firstEncoding(const QList<vCardParameter>& params)
{
    for (const vCardParameter& parameter : params) {
        if (parameter.type() == vCardParameter::Encoding)
            return parameter.value();
    }
    return QString();
}

bool hasCharset(const QList<vCardParameter>& params)
{
    for (const vCardParameter& parameter : params) {
        if (parameter.type() == vCardParameter::Charset)
            return true;
    }
    return false;
}

// Control characters (line breaks among them) reach a 2.1 reader intact
// only as quoted-printable.
bool hasControls(const QByteArray& bytes)
{
    for (const char c : bytes) {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
        // and count as a control character.
        if ((uchar(c) < 32 && c != '\t') || c == 127)
            return true;
    }
    return false;
}

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (uchar(c) > 127)
            return false;
    }
    return true;
}

} // namespace

QByteArray vCardProperty::toByteArray(int version) const
{
    using vCardText::Transfer;
    if (!vCardText::isKnownVersion(version))
        return QByteArray();
    const bool version21 = version == vCardVersion21;
    const QString name = vCardText::upperName(m_name.trimmed());
    const Transfer transfer = vCardText::transferOf(m_params);
    QList<vCardParameter> params = m_params;

    QString text;
    if (transfer == Transfer::Base64) {
        // Base64 is joined without escapes, as decodeValue() also splits it without undoing any.
        // White space left from folds goes, since fold() sets its own line breaks.
        text = value();
        text.remove(QRegularExpression(QStringLiteral("[ \\t\\r\\n\\v\\f]")));
    } else {
        text = vCardText::joinComponents(m_values, version21, vCardText::keepsCommas(name, params));
        // joinComponents() has already turned CR LF and lone CR into a single LF for 2.1, so this
        // cannot double a CR. The pair then trips hasControls() below and goes out as =0D=0A.
        if (version21)
            text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    }
    QTextCodec* codec = vCardText::codecOf(params);
    QByteArray bytes;
    if (codec) {
        bytes = codec->fromUnicode(text);
        // Converting back shows whether characters were lost: a Cyrillic letter under ISO-8859-1
        // does not return as itself, so the text falls back to UTF-8.
        if (codec->toUnicode(bytes) != text) {
            // The named character set cannot hold the text: say what it is.
            codec = nullptr;
            // Only the first character set is relabelled, because codecOf() looks no further than
            // that one.
            for (vCardParameter& parameter : params) {
                if (parameter.type() == vCardParameter::Charset) {
                    parameter = vCardParameter(QStringLiteral("UTF-8"), vCardParameter::Charset);
                    break;
                }
            }
        }
    }
    if (!codec)
        bytes = text.toUtf8();

    // A raw line break in the name would end the property line early, so it is written as a
    // backslash and "n".
    const QByteArray writtenName = vCardText::escapeLineBreaks(name).toUtf8();
    const auto headWith = [&](const QList<vCardParameter>& list) {
        const QByteArray parameters = vCardParameter::toByteArray(list, version);
        return parameters.isEmpty() ? writtenName : writtenName + ';' + parameters;
    };

    if (transfer == Transfer::Base64) {
        // Several encoding parameters shrink to the first one, at its old place.
        const QByteArray head = headWith(withEncoding(params, firstEncoding(params))) + ':';
        // For 2.1 the head is kept whole even past 75 octets, so that the first fold falls in the
        // data and not among the parameters.
        return vCardText::fold(head + bytes, true, version21 ? head.size() : 0);
    }
    // 3.0 text needs no transfer encoding, as its line breaks are already escaped, so the
    // parameter is dropped. fold() may step back over continuation bytes only in UTF-8; in another
    // character set a byte from 0x80 to 0xBF can be a letter of its own.
    if (!version21)
        return vCardText::fold(headWith(withEncoding(params, QString())) + ':' + bytes, codec == nullptr);

    // 8-bit text in 2.1 says what it is: a reader left to guess takes it
    // for its own code page (as this one takes it for Windows-1252).
    if (!isAscii(bytes) && !hasCharset(params))
        params << vCardParameter(QStringLiteral("UTF-8"), vCardParameter::Charset);
    // 2.1 has no escape for a line break and no safe fold inside text: such
    // values, and long ones, go as quoted-printable.
    const QString kept = transfer == Transfer::QuotedPrintable ? QString() : firstEncoding(params);
    const QByteArray plain = headWith(withEncoding(params, kept)) + ':' + bytes;
    // The limit counts head and value together. A property that came in as quoted-printable stays
    // so, however short it is.
    if (transfer != Transfer::QuotedPrintable && !hasControls(bytes) && plain.size() <= vCardText::LineOctets)
        return plain;
    return vCardText::encodeQuotedPrintable(headWith(withEncoding(params, QStringLiteral("QUOTED-PRINTABLE"))),
                                            bytes);
}

QList<vCardProperty> vCardProperty::fromByteArray(const QByteArray& bytes)
{
    QList<vCardProperty> properties;
    // The text ends at its first NUL byte; whatever follows is not read.
    vCardLineReader lines(bytes.left(int(qstrnlen(bytes.constData(), uint(bytes.size())))));
    QByteArray line;
    bool version21 = false;
    while (lines.next(line)) {
        if (vCardText::boundary(line, version21) != vCardText::Boundary::None) {
            // Each BEGIN or END puts back the rules for cards other than 2.1, so one card's
            // version does not leak into the next. Lines ahead of a card's VERSION are read by
            // those rules too.
            version21 = false;
            lines.setVersion21(false);
            continue;
        }
        vCardProperty property;
        QByteArray version;
        switch (fromLine(line, version21, &property, &version)) {
        case Line::Property: properties << property; break;
        case Line::Version:
            // Only the exact text "2.1" counts; any other value is read as 3.0 is. This decides,
            // for one, whether a backslash and "n" in a value become a line break. The line reader
            // must hear of it before the next line is fetched.
            version21 = version == "2.1";
            lines.setVersion21(version21);
            break;
        case Line::Nothing: break;
        }
    }
    return properties;
}

vCardProperty::Line vCardProperty::fromLine(const QByteArray& line, bool version21, vCardProperty* property,
                                            QByteArray* version, vCardText::Guesses* guesses,
                                            vCardProgress* progress)
{
    int nameEnd = 0;
    int paramsStart = 0;
    int colon = 0;
    // A value may hold colons of its own (a time, a URL): only the first
    // one outside a quoted parameter ends the head.
    if (!vCardText::splitLine(line, &nameEnd, &paramsStart, &colon))
        return Line::Nothing;
    const QByteArray rawName = vCardText::withoutGroupPrefix(line.left(nameEnd));
    // Names are case-insensitive; held in upper case, as they are written.
    const QString name = vCardText::upperName(QString::fromUtf8(rawName));
    // The version is taken raw, without decoding or parameters, and `property` stays untouched.
    if (name == QLatin1String("VERSION")) {
        *version = line.mid(colon + 1).trimmed();
        return Line::Version;
    }
    QList<vCardParameter> params;
    // In "TEL;TYPE=home:123" the parameters start at 4 and the colon is at 13, which gives the
    // nine characters "TYPE=home". In "TEL:123" both positions are 3 and there is nothing to
    // parse.
    if (paramsStart < colon)
        params = vCardParameter::fromByteArray(line.mid(paramsStart, colon - paramsStart));
    const QStringList values = vCardText::decodeValue(line.constData() + colon + 1, line.size() - colon - 1, params,
                                                      version21, guesses, progress);
    // A stopped decoding returns an empty list, so this check comes before the property is filled;
    // otherwise it would pass for a property without values.
    if (progress && progress->stopped())
        return Line::Nothing;
    property->m_name = name;
    property->m_params = params;
    property->m_values = values;
    return Line::Property;
}

vCardProperty vCardProperty::createBirthday(const QDate& birthday, const QList<vCardParameter>& params)
{
    // An invalid date formats as empty text, which still counts as one value, so isValid() does
    // not tell it apart.
    return vCardProperty(QStringLiteral("BDAY"), QStringList(birthday.toString(QStringLiteral("yyyy-MM-dd"))),
                         params);
}

vCardProperty vCardProperty::createBirthday(const QDateTime& birthday, const QList<vCardParameter>& params)
{
    // The quotes make T and Z literal letters, MM is the month and mm the minutes:
    // 1990-05-01T08:30:00Z.
    return vCardProperty(QStringLiteral("BDAY"),
                         QStringList(birthday.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss'Z'"))), params);
}

vCardProperty vCardProperty::createOrganization(const QString& name, const QStringList& units,
                                                const QList<vCardParameter>& params)
{
    // The name is always the first component; without units it is the only one.
    return vCardProperty(QStringLiteral("ORG"), QStringList(name) + units, params);
}

vCardProperty vCardProperty::createName(const QString& givenName, const QString& familyName,
                                        const QString& additionalNames, const QString& prefix,
                                        const QString& suffix, const QList<vCardParameter>& params)
{
    // A reader knows the parts by position alone, so empty ones keep their place: given name "Ann"
    // and family name "Lee" are written as "Lee;Ann;;;".
    return vCardProperty(QStringLiteral("N"), QStringList{familyName, givenName, additionalNames, prefix, suffix},
                         params);
}

vCardProperty vCardProperty::createAddress(const QString& street, const QString& locality, const QString& region,
                                           const QString& postalCode, const QString& country,
                                           const QString& postOfficeBox, const QString& extendedAddress,
                                           const QList<vCardParameter>& params)
{
    return vCardProperty(QStringLiteral("ADR"),
                         QStringList{postOfficeBox, extendedAddress, street, locality, region, postalCode, country},
                         params);
}

vCardProperty vCardProperty::createGeoPosition(double latitude, double longitude, const QList<vCardParameter>& params)
{
    // arg() writes a decimal point whatever the locale, so no comma can slip into a number:
    // 48.858370 becomes "48.8584" and -122.419416 becomes "-122.419".
    return vCardProperty(QStringLiteral("GEO"),
                         QStringList{QStringLiteral("%1").arg(latitude), QStringLiteral("%1").arg(longitude)}, params);
}
