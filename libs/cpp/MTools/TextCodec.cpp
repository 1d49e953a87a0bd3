/*
 * Turns text into Base64 and back by way of big-endian UTF-16 bytes. Encoding and decoding run the
 * same two steps in opposite order, so a change to one direction needs its mirror in the other.
 */
#include "TextCodec.h"

namespace MTools {

QString encodeText(const QString& text)
{
    return toBase64Text(toUtf16Be(text));
}

QString decodeText(const QString& encoded)
{
    return fromUtf16Be(fromBase64Text(encoded));
}

QByteArray toUtf16Be(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        const ushort unit = c.unicode();
        bytes.append(char(unit >> 8));
        bytes.append(char(unit & 0xff));
    }
    return bytes;
}

QString fromUtf16Be(const QByteArray& bytes)
{
    QString text;
    text.reserve((bytes.size() + 1) / 2);
    // Read as unsigned, because a signed byte of 0x80 or more would extend its sign and overwrite
    // the high half when combined below.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (int i = 0; i < bytes.size(); i += 2) {
        const ushort high = data[i];
        const ushort low = i + 1 < bytes.size() ? data[i + 1] : 0;
        text.append(QChar(ushort(high << 8 | low)));
    }
    return text;
}

QString toBase64Text(const QByteArray& bytes)
{
    // Base64 is plain ASCII and never holds a NUL byte.
    return QString::fromLatin1(bytes.toBase64());
}

QByteArray fromBase64Text(const QString& text)
{
    return QByteArray::fromBase64(text.toLatin1());
}

QString fromLatin1Bytes(const unsigned char* data, int length)
{
    if (!data || length <= 0)
        return QString();
    return QString::fromLatin1(reinterpret_cast<const char*>(data), length);
}

} // namespace MTools
