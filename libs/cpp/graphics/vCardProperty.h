#pragma once

#include "vCardParameter.h"

#include <QStringList>

class QDate;
class QDateTime;
class vCardProgress;
namespace vCardText {
struct Guesses;
}

// One line of a contact card: a name (TEL, N, ADR...), its values (the
// components of a structured value such as N or ADR, split at ";") and its
// parameters in their order.
class vCardProperty
{
public:
    vCardProperty() = default;
    vCardProperty(const QString& name, const QStringList& values,
                  const QList<vCardParameter>& params = QList<vCardParameter>());
    // The value text is split at ";", empty pieces kept.
    vCardProperty(const QString& name, const QString& value,
                  const QList<vCardParameter>& params = QList<vCardParameter>());
    // The parameter text is read as a property line's parameters are.
    vCardProperty(const QString& name, const QString& value, const QString& params);
    vCardProperty(const QString& name, const QStringList& values, const QString& params);

    QString name() const { return m_name; }
    QStringList values() const { return m_values; }
    QList<vCardParameter> params() const { return m_params; }
    // The values joined with ";".
    QString value() const;

    // A name, at least one value (an empty value text still gives one), and
    // no parameter without a value.
    bool isValid() const;

    // Names compare without regard to case, as the card formats read them;
    // parameters take no part: the same datum may be written with different
    // parameters by different programs.
    bool operator==(const vCardProperty& other) const;
    bool operator!=(const vCardProperty& other) const { return !(*this == other); }

    // The property as written at the version (empty for an unknown
    // version): escaped, in quoted-printable where 2.1 needs it, with its
    // encoding and character set parameters as the version spells them, and
    // folded into lines of at most 75 octets.
    QByteArray toByteArray(int version) const;
    // The properties of a text, one per logical line that holds a ":".
    static QList<vCardProperty> fromByteArray(const QByteArray& bytes);

    static vCardProperty createBirthday(const QDate& birthday,
                                        const QList<vCardParameter>& params = QList<vCardParameter>());
    // The time as the value holds it, marked "Z" but not converted.
    static vCardProperty createBirthday(const QDateTime& birthday,
                                        const QList<vCardParameter>& params = QList<vCardParameter>());
    static vCardProperty createOrganization(const QString& name, const QStringList& units,
                                            const QList<vCardParameter>& params = QList<vCardParameter>());
    // Given name, family name, additional names, prefix, suffix; stored in
    // the card's order (family name first).
    static vCardProperty createName(const QString& givenName, const QString& familyName,
                                    const QString& additionalNames, const QString& prefix, const QString& suffix,
                                    const QList<vCardParameter>& params = QList<vCardParameter>());
    // Street, locality, region, postal code, country, post-office box,
    // extended address; stored in the card's order (box first).
    static vCardProperty createAddress(const QString& street, const QString& locality, const QString& region,
                                       const QString& postalCode, const QString& country,
                                       const QString& postOfficeBox, const QString& extendedAddress,
                                       const QList<vCardParameter>& params = QList<vCardParameter>());
    // Each coordinate to 6 significant digits.
    static vCardProperty createGeoPosition(double latitude, double longitude,
                                           const QList<vCardParameter>& params = QList<vCardParameter>());

private:
    friend class vCard;
    // What one logical (unfolded) line holds.
    enum class Line { Nothing, Version, Property };
    // Reads a property line: the name in upper case without "item<n>."
    // groups, the parameters, and the value decoded (quoted-printable,
    // character set) and split into its components with escapes undone;
    // base64 loses its white space. A VERSION line gives its value instead.
    // `guesses` hears what reading the value's text had to guess at;
    // `progress`, when given, hears how far decoding a long value has come
    // and can stop it (Nothing is then read).
    static Line fromLine(const QByteArray& line, bool version21, vCardProperty* property, QByteArray* version,
                         vCardText::Guesses* guesses = nullptr, vCardProgress* progress = nullptr);

    QString m_name;
    QStringList m_values;
    QList<vCardParameter> m_params;
};
