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
