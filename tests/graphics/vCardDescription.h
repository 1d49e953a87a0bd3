#pragma once

// Cards and properties as one line of text each, so that tables can say
// what a reader must return: "TEL{T=home,T=voice}:123" is a TEL property
// with two Type parameters and the single value 123; values are separated
// by "|" (a read value never holds the ";" it was split at).

#include <graphics/vCard.h>

#include <QMetaType>

Q_DECLARE_METATYPE(vCardParameter)
Q_DECLARE_METATYPE(vCardProperty)
Q_DECLARE_METATYPE(vCard)

inline QString describe(const vCardParameter& parameter)
{
    static const char codes[] = "TECU";
    const int type = parameter.type();
    const QChar code = type >= 0 && type < 4 ? QChar(codes[type]) : QChar('?');
    return QString(code) + '=' + parameter.value();
}

inline QString describe(const vCardProperty& property)
{
    QStringList parameters;
    for (const vCardParameter& parameter : property.params())
        parameters << describe(parameter);
    return property.name() + '{' + parameters.join(',') + "}:" + property.values().join('|');
}

inline QStringList describe(const QList<vCardProperty>& properties)
{
    QStringList lines;
    for (const vCardProperty& property : properties)
        lines << describe(property);
    return lines;
}

// One entry per card, its properties joined with " / ".
inline QStringList describe(const QList<vCard>& cards)
{
    QStringList result;
    for (const vCard& card : cards)
        result << describe(card.properties()).join(" / ");
    return result;
}

// What a card says, apart from how it travelled: names, values, kinds (in
// upper case, as writers spell them) and unknown parameters, each in their
// order (3.0 writes all kinds first); the encoding and character set are the
// written version's business.
inline QStringList describeContent(const QList<vCard>& cards)
{
    QStringList result;
    for (const vCard& card : cards) {
        QStringList properties;
        for (const vCardProperty& property : card.properties()) {
            QStringList kinds;
            QStringList unknown;
            for (const vCardParameter& parameter : property.params()) {
                if (parameter.type() == vCardParameter::Type)
                    kinds << "T=" + parameter.value().toUpper();
                else if (parameter.type() == vCardParameter::Undefined)
                    unknown << "U=" + parameter.value();
            }
            properties << property.name() + '{' + (kinds + unknown).join(',') + "}:" + property.values().join('|');
        }
        result << properties.join(" / ");
    }
    return result;
}
