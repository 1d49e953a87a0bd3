#include "vCardParameter.h"

#include "vCardText.h"

#include <QStringList>

namespace {

QString keyword(const char* name, const QString& value)
{
    return QStringLiteral("%1=%2").arg(QLatin1String(name), value);
}

// Upper-cased as a whole, then line breaks escaped, so the escape keeps its
// lower-case "n" and no value can end the line early.
QByteArray finish(const QString& text)
{
    return vCardText::escapeLineBreaks(text.toUpper()).toUtf8();
}

QString single(const vCardParameter& parameter, int version)
{
    switch (parameter.type()) {
    case vCardParameter::Type:
        return version == vCardVersion30 ? keyword("TYPE", parameter.value()) : parameter.value();
    case vCardParameter::Encoding:
        return keyword("ENCODING", parameter.value());
    case vCardParameter::Charset:
        return keyword("CHARSET", parameter.value());
    default:
        return parameter.value();
    }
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
    return finish(single(*this, version));
}

QByteArray vCardParameter::toByteArray(const QList<vCardParameter>& parameters, int version)
{
    if (!vCardText::isKnownVersion(version))
        return QByteArray();
    QStringList pieces;
    if (version == vCardVersion21) {
        for (const vCardParameter& parameter : parameters)
            pieces << single(parameter, version);
        return finish(pieces.join(QLatin1Char(';')));
    }
    // 3.0 gathers the kinds into one TYPE list and orders the rest by group.
    QStringList types;
    QStringList bare;
    QStringList charsets;
    QStringList encodings;
    for (const vCardParameter& parameter : parameters) {
        switch (parameter.type()) {
        case Type: types << parameter.value(); break;
        case Charset: charsets << single(parameter, version); break;
        case Encoding: encodings << single(parameter, version); break;
        default: bare << parameter.value(); break;
        }
    }
    if (!types.isEmpty())
        pieces << keyword("TYPE", types.join(QLatin1Char(',')));
    pieces << bare << charsets << encodings;
    return finish(pieces.join(QLatin1Char(';')));
}

QList<vCardParameter> vCardParameter::fromByteArray(const QByteArray& bytes)
{
    QList<vCardParameter> parameters;
    const QStringList pieces = vCardText::decode(bytes).simplified().split(QLatin1Char(';'));
    for (const QString& piece : pieces) {
        if (piece.isEmpty())
            continue;
        if (piece.startsWith(QLatin1String("TYPE"), Qt::CaseInsensitive)) {
            for (const QString& kind : piece.mid(5).split(QLatin1Char(',')))
                parameters << vCardParameter(kind, Type);
        } else if (piece.startsWith(QLatin1String("ENCODING"), Qt::CaseInsensitive)) {
            parameters << vCardParameter(piece.mid(9), Encoding);
        } else if (piece.startsWith(QLatin1String("CHARSET"), Qt::CaseInsensitive)) {
            parameters << vCardParameter(piece.mid(8), Charset);
        } else {
            parameters << vCardParameter(piece, Undefined);
        }
    }
    return parameters;
}
