#include "vCardRoundTrip.h"

#include <cstdint>
#include <cstdlib>

// Contact files come from anywhere. Reading any bytes must not crash; a card
// that was read must write, at either version, as text that reads back as
// exactly that card (vCardRoundTrip.h), and a book of them as as many cards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QList<vCard> cards = vCard::fromByteArray(bytes);
    (void)vCardProperty::fromByteArray(bytes);
    (void)vCardParameter::fromByteArray(bytes);

    for (int version : {vCardVersion21, vCardVersion30}) {
        QByteArray book;
        for (const vCard& card : cards)
            book += vCardRoundTrip::check(card, version) + '\n';
        if (vCard::fromByteArray(book).size() != cards.size())
            std::abort();
    }
    return 0;
}
