#pragma once

// Text rules the contact-card reader and writers share.

#include "vCardParameter.h"

#include <QByteArray>
#include <QString>

namespace vCardText {

// The lines that open and close a card, exactly.
inline const QLatin1String BeginLine("BEGIN:VCARD");
inline const QLatin1String EndLine("END:VCARD");

inline bool isKnownVersion(int version)
{
    return version == vCardVersion21 || version == vCardVersion30;
}

// Text up to the first zero byte, as UTF-8.
QString decode(const QByteArray& bytes);

// Line breaks (CR LF, LF, CR) as the two characters "\n", so that written
// text can never start a line of its own.
QString escapeLineBreaks(const QString& text);

// A line as the card reader sees it, before it is simplified: a leading
// "item<n>." group prefix removed.
QByteArray withoutGroupPrefix(const QByteArray& line);

} // namespace vCardText
