#pragma once

// Text rules the contact-card reader and writers share.

#include <QByteArray>
#include <QString>

namespace vCardText {

// Text up to the first zero byte, as UTF-8.
QString decode(const QByteArray& bytes);

// Line breaks (CR LF, LF, CR) as the two characters "\n", so that written
// text can never start a line of its own.
QString escapeLineBreaks(const QString& text);

// A line as the card reader sees it, before it is simplified: a leading
// "item<n>." group prefix removed.
QByteArray withoutGroupPrefix(const QByteArray& line);

} // namespace vCardText
