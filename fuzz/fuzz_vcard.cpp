#include <graphics/vCard.h>

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Contact files come from anywhere. Reading any bytes must not crash; a card
// that was read must write, at either version, as text that reads back as
// exactly that card: the same properties with the same names and values,
// the same kinds and the same unknown parameters (the encoding and character
// set are the written version's choice), and no value, name or parameter
// may open or close cards.
namespace {

QStringList content(const vCard& card)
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

[[noreturn]] void fail(const char* what, const vCard& card, const QByteArray& text, const QList<vCard>& again)
{
    QStringList back;
    for (const vCard& other : again)
        back << content(other).join(QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n--- read ---\n%s\n--- written ---\n%s\n--- read back ---\n%s\n", what,
                 content(card).join(QLatin1Char('\n')).toUtf8().constData(), text.constData(),
                 back.join(QLatin1String("\n---\n")).toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QList<vCard> cards = vCard::fromByteArray(bytes);
    (void)vCardProperty::fromByteArray(bytes);
    (void)vCardParameter::fromByteArray(bytes);

    for (int version : {vCardVersion21, vCardVersion30}) {
        QByteArray book;
        for (const vCard& card : cards) {
            const QByteArray text = card.toByteArray(version);
            QStringList warnings;
            const QList<vCard> again = vCard::fromByteArray(text, &warnings);
            if (again.size() != 1 || !warnings.isEmpty())
                fail("written card does not read back as one card", card, text, again);
            if (again.first().properties() != card.properties())
                fail("names or values changed", card, text, again);
            if (content(again.first()) != content(card))
                fail("kinds or parameters changed", card, text, again);
            book += text + '\n';
        }
        if (vCard::fromByteArray(book).size() != cards.size())
            std::abort();
    }
    return 0;
}
