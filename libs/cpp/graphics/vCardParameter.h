#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Version codes the contact-card writers take: 0 writes "2.1", 1 writes
// "3.0"; any other code writes nothing.
enum vCardVersion { vCardVersion21 = 0, vCardVersion30 = 1 };

// One parameter of a contact-card property: a kind (TYPE=home), an encoding,
// a character set, or a bare word without a keyword.
class vCardParameter
{
public:
    // The kind codes of a parameter.
    enum Type { Type = 0, Encoding = 1, Charset = 2, Undefined = 3 };

    vCardParameter() = default;
    vCardParameter(const QString& value, int type);

    int type() const { return m_type; }
    QString value() const { return m_value; }
    bool isValid() const { return !m_value.isEmpty(); }

    bool operator==(const vCardParameter& other) const;
    bool operator!=(const vCardParameter& other) const { return !(*this == other); }

    // This parameter as it stands in a property line of the version.
    QByteArray toByteArray(int version) const;
    // The parameter text of a property line (without the leading ";").
    static QByteArray toByteArray(const QList<vCardParameter>& parameters, int version);
    // The parameters of a parameter text (pieces joined with ";").
    static QList<vCardParameter> fromByteArray(const QByteArray& bytes);

private:
    int m_type = Undefined;
    QString m_value;
};
