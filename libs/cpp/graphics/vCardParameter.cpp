#include "vCardParameter.h"

#include "vCardText.h"

#include <QStringList>

namespace {

// Bare words that name an encoding rather than a kind.
bool isEncodingWord(const QString& word)
{
    return word.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("BASE64"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("8BIT"), Qt::CaseInsensitive) == 0
        || word.compare(QLatin1String("7BIT"), Qt::CaseInsensitive) == 0;
}

QString withoutQuotes(QString text)
{
    text.remove(QLatin1Char('"'));
    return text;
}

// A value in double quotes when it holds what would otherwise end it or the
// parameter text, or white space a reader trims.
QString quotedIfNeeded(const QString& value)
{
    const bool needed = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char(':'))
        || value.contains(QLatin1Char(',')) || value != value.trimmed();
    return needed ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

// A kind a 2.1 reader takes for a kind when it stands alone.
bool isPlainKind(const QString& value)
{
    static const QString special = QStringLiteral("=;:,\"");
    if (value.isEmpty() || value != value.trimmed() || isEncodingWord(value))
        return false;
    for (const QChar c : value) {
        if (special.contains(c))
            return false;
    }
    return true;
}

// Line breaks escaped after upper-casing, so the escape keeps its
// lower-case "n" and no parameter can end the line early.
QString finish(const QString& text)
{
    return vCardText::escapeLineBreaks(text);
}

QString encodingText(const QString& value, int version)
{
    switch (vCardText::transferOf(value)) {
    case vCardText::Transfer::Base64:
        return version == vCardVersion30 ? QStringLiteral("b") : QStringLiteral("BASE64");
    case vCardText::Transfer::QuotedPrintable:
        return QStringLiteral("QUOTED-PRINTABLE");
    default:
        return quotedIfNeeded(value.toUpper());
    }
}

QString single(const vCardParameter& parameter, int version)
{
    const QString value = parameter.value();
    switch (parameter.type()) {
    case vCardParameter::Type:
        if (version == vCardVersion21 && isPlainKind(value))
            return value.toUpper();
        return QLatin1String("TYPE=") + quotedIfNeeded(value.toUpper());
    case vCardParameter::Encoding:
        return QLatin1String("ENCODING=") + encodingText(value, version);
    case vCardParameter::Charset:
        // Only a-z: full upper-casing turns letters outside ASCII into
        // others (a sharp s into "SS"), and the name read back would then name
        // another set, or none, than the one the value was written in.
        return QLatin1String("CHARSET=") + quotedIfNeeded(vCardText::upperName(value));
    default: {
        // An unknown parameter keeps its value as read (a label, a sort
        // string): only its name is upper-cased.
        const int equals = value.indexOf(QLatin1Char('='));
        if (equals < 0)
            return value.toUpper();
        return value.left(equals).toUpper() + QLatin1Char('=') + quotedIfNeeded(value.mid(equals + 1));
    }
    }
}

// The parameter pieces of a text: split at ";" outside double quotes, each
// without its surrounding white space.
QStringList pieces(const QString& text)
{
    QStringList result;
    bool quoted = false;
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            if (c != QLatin1Char(';') || quoted)
                continue;
        }
        result << text.mid(start, i - start).trimmed();
        start = i + 1;
    }
    return result;
}

void appendKinds(const QString& list, QList<vCardParameter>& parameters)
{
    for (const QString& kind : withoutQuotes(list).split(QLatin1Char(',')))
        parameters << vCardParameter(kind.trimmed(), vCardParameter::Type);
}

} // namespace

vCardParameter::vCardParameter(const QString& value, int type)
    : m_type(type)
    , m_value(value)
{
}

bool vCardParameter::operator==(const vCardParameter& other) const
{
    return m_type == other.m_type && m_value == other.m_value;
}

QByteArray vCardParameter::toByteArray(int version) const
{
    if (!vCardText::isKnownVersion(version))
        return QByteArray();
    return finish(single(*this, version)).toUtf8();
}

QByteArray vCardParameter::toByteArray(const QList<vCardParameter>& parameters, int version)
{
    if (!vCardText::isKnownVersion(version))
        return QByteArray();
    QStringList pieces;
    if (version == vCardVersion21) {
        for (const vCardParameter& parameter : parameters)
            pieces << single(parameter, version);
        return finish(pieces.join(QLatin1Char(';'))).toUtf8();
    }
    // 3.0 gathers the kinds into one TYPE list and orders the rest by group.
    QStringList types;
    QStringList bare;
    QStringList charsets;
    QStringList encodings;
    for (const vCardParameter& parameter : parameters) {
        switch (parameter.type()) {
        case Type: types << quotedIfNeeded(parameter.value().toUpper()); break;
        case Charset: charsets << single(parameter, version); break;
        case Encoding: encodings << single(parameter, version); break;
        default: bare << single(parameter, version); break;
        }
    }
    if (!types.isEmpty())
        pieces << QLatin1String("TYPE=") + types.join(QLatin1Char(','));
    pieces << bare << charsets << encodings;
    return finish(pieces.join(QLatin1Char(';'))).toUtf8();
}

QList<vCardParameter> vCardParameter::fromByteArray(const QByteArray& bytes)
{
    QList<vCardParameter> parameters;
    for (const QString& piece : pieces(vCardText::decode(bytes))) {
        if (piece.isEmpty())
            continue;
        const int equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0) {
            // A word alone is a kind (2.1 writes kinds so), or an encoding.
            const QString word = withoutQuotes(piece).trimmed();
            if (isEncodingWord(word))
                parameters << vCardParameter(word, Encoding);
            else
                appendKinds(word, parameters);
            continue;
        }
        QString name = withoutQuotes(piece.left(equals)).trimmed().toUpper();
        name.remove(QLatin1Char(';'));
        name.remove(QLatin1Char(':'));
        const QString value = withoutQuotes(piece.mid(equals + 1));
        if (name == QLatin1String("TYPE"))
            appendKinds(value, parameters);
        else if (name == QLatin1String("ENCODING"))
            parameters << vCardParameter(value.trimmed(), Encoding);
        else if (name == QLatin1String("CHARSET"))
            parameters << vCardParameter(value.trimmed(), Charset);
        else
            parameters << vCardParameter(name + QLatin1Char('=') + value, Undefined);
    }
    return parameters;
}
