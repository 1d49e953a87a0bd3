#pragma once

#include <QByteArray>
#include <QString>

// Texts kept as the Base64 form of their UTF-16 big-endian code units: out of
// plain sight, and made only of characters that no settings store alters.
// There is no key and no checksum.
namespace MTools {

QString encodeText(const QString& text);
// Lenient: characters outside the Base64 alphabet are skipped, so any text
// decodes to something and nothing is ever reported as an error.
QString decodeText(const QString& encoded);

// Two bytes per code unit, high byte first, no byte-order mark.
QByteArray toUtf16Be(const QString& text);
// A trailing odd byte becomes a last unit with that byte high and 0 low.
QString fromUtf16Be(const QByteArray& bytes);

QString toBase64Text(const QByteArray& bytes);
QByteArray fromBase64Text(const QString& text);

// Each byte becomes the character of the same value; NUL bytes are kept.
QString fromLatin1Bytes(const unsigned char* data, int length);

} // namespace MTools
