#include "vCardProperty.h"

#include "vCardText.h"

#include <QDateTime>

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
    return m_name == other.m_name && m_values == other.m_values;
}

QByteArray vCardProperty::toByteArray(int version) const
{
    if (!vCardText::isKnownVersion(version))
        return QByteArray();
    QByteArray line = vCardText::escapeLineBreaks(m_name.toUpper()).toUtf8();
    const QByteArray parameters = vCardParameter::toByteArray(m_params, version);
    if (!parameters.isEmpty())
        line += ';' + parameters;
    line += ':' + vCardText::escapeLineBreaks(value()).toUtf8();
    return line;
}

QList<vCardProperty> vCardProperty::fromByteArray(const QByteArray& bytes)
{
    QList<vCardProperty> properties;
    const QStringList lines = vCardText::decode(bytes).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        appendFromLine(line, properties);
    return properties;
}

void vCardProperty::appendFromLine(const QString& line, QList<vCardProperty>& properties)
{
    if (line == vCardText::BeginLine || line == vCardText::EndLine)
        return;
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    // A value may hold colons of its own (a time, a URL): only the first
    // one ends the head.
    const QStringRef head = line.leftRef(colon);
    const int semicolon = head.indexOf(QLatin1Char(';'));
    const QStringRef name = semicolon < 0 ? head : head.left(semicolon);
    if (name == QLatin1String("VERSION"))
        return;
    QList<vCardParameter> parameters;
    if (semicolon >= 0)
        parameters = parseParameters(head.mid(semicolon + 1).toString());
    QStringList values;
    for (const QStringRef& piece : line.midRef(colon + 1).split(QLatin1Char(';')))
        values << piece.toString();
    properties << vCardProperty(name.toString(), values, parameters);
}

vCardProperty vCardProperty::createBirthday(const QDate& birthday, const QList<vCardParameter>& params)
{
    return vCardProperty(QStringLiteral("BDAY"), QStringList(birthday.toString(QStringLiteral("yyyy-MM-dd"))),
                         params);
}

vCardProperty vCardProperty::createBirthday(const QDateTime& birthday, const QList<vCardParameter>& params)
{
    return vCardProperty(QStringLiteral("BDAY"),
                         QStringList(birthday.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss'Z'"))), params);
}

vCardProperty vCardProperty::createOrganization(const QString& name, const QStringList& units,
                                                const QList<vCardParameter>& params)
{
    return vCardProperty(QStringLiteral("ORG"), QStringList(name) + units, params);
}

vCardProperty vCardProperty::createName(const QString& givenName, const QString& familyName,
                                        const QString& additionalNames, const QString& prefix,
                                        const QString& suffix, const QList<vCardParameter>& params)
{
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
    return vCardProperty(QStringLiteral("GEO"),
                         QStringList{QStringLiteral("%1").arg(latitude), QStringLiteral("%1").arg(longitude)}, params);
}
