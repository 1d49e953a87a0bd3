#include <MTools/Compression.h>
#include <MTools/TextCodec.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

// The text codec is fed whatever a settings store holds: any text must
// decode to something, and every text must survive a round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString text = QString::fromUtf8(bytes);

    (void)MTools::decodeText(text);
    (void)MTools::fromBase64Text(text);
    (void)MTools::fromUtf16Be(bytes);
    (void)MTools::fromLatin1Bytes(data, int(size));

    if (MTools::decodeText(MTools::encodeText(text)) != text)
        std::abort();
    if (MTools::fromUtf16Be(MTools::toUtf16Be(text)) != text)
        std::abort();

    const QByteArray packed = MTools::compressZlib(bytes);
    if (!bytes.isEmpty() && packed.isEmpty())
        std::abort();
    return 0;
}
