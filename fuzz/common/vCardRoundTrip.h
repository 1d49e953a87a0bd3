#pragma once

// What the contact-card harnesses ask of a card that was read: written at
// either version it reads back as exactly that card, the same properties
// with the same names and values, the same kinds and the same unknown
// parameters (the encoding and character set are the written version's
// choice), with no warning, and no value, name or parameter opens or
// closes cards.

#include <graphics/vCard.h>

#include <QByteArray>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace vCardRoundTrip {

inline QStringList content(const vCard& card)
{
    QStringList lines;
    for (const vCardProperty& property : card.properties()) {
        // 3.0 writes all kinds first: the order counts within each group.
        QString kinds;
        QString unknown;
        for (const vCardParameter& parameter : property.params()) {
            if (parameter.type() == vCardParameter::Type)
                kinds += QLatin1String("T=") + parameter.value().toUpper() + QLatin1Char(',');
            else if (parameter.type() == vCardParameter::Undefined)
                unknown += QLatin1String("U=") + parameter.value() + QLatin1Char(',');
        }
        lines << property.name() + QLatin1Char('{') + kinds + unknown + QLatin1String("}:")
                + property.values().join(QLatin1Char('|'));
    }
    return lines;
}

[[noreturn]] inline void fail(const char* what, const vCard& card, const QByteArray& text, const QList<vCard>& again)
{
    QStringList back;
    for (const vCard& other : again)
        back << content(other).join(QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n--- read ---\n%s\n--- written ---\n%s\n--- read back ---\n%s\n", what,
                 content(card).join(QLatin1Char('\n')).toUtf8().constData(), text.constData(),
                 back.join(QLatin1String("\n---\n")).toUtf8().constData());
    std::abort();
}

// The card written at `version`, checked as said above; returns the text.
inline QByteArray check(const vCard& card, int version)
{
    const QByteArray text = card.toByteArray(version);
    QStringList warnings;
    const QList<vCard> again = vCard::fromByteArray(text, &warnings);
    if (again.size() != 1 || !warnings.isEmpty())
        fail("written card does not read back as one card", card, text, again);
    if (again.first().properties() != card.properties())
        fail("names or values changed", card, text, again);
    if (content(again.first()) != content(card))
        fail("kinds or parameters changed", card, text, again);
    return text;
}

} // namespace vCardRoundTrip
