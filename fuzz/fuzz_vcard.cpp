#include <graphics/vCard.h>

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

// Contact files come from anywhere. Reading any bytes must not crash, and a
// card that was read must write, at either version, as text that reads back
// as exactly one card: no value, name or parameter may open or close cards.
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
            if (vCard::fromByteArray(text).size() != 1)
                std::abort();
            book += text + '\n';
        }
        if (vCard::fromByteArray(book).size() != cards.size())
            std::abort();
    }
    return 0;
}
