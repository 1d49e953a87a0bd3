#pragma once

// Text rules the contact-card reader and writers share: card boundaries,
// escapes, quoted-printable, character sets and the line length.

#include "vCardParameter.h"
#include "vCardProgress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextCodec;

namespace vCardText {

// The lines that open and close a card, in the case the writers use.
inline const QLatin1String BeginLine("BEGIN:VCARD");
inline const QLatin1String EndLine("END:VCARD");

// Written lines are folded so that none is longer than this many octets.
constexpr int LineOctets = 75;

inline bool isKnownVersion(int version)
{
    return version == vCardVersion21 || version == vCardVersion30;
}

// Text up to the first zero byte, as UTF-8, or as Windows-1252 where it is
// not valid UTF-8 (see decodeUnlabelled()).
QString decode(const QByteArray& bytes);

// Text that names no character set: UTF-8 when it is valid UTF-8, else
// Windows-1252, the code page desktop mail programs export 8-bit cards in
// (which `windows1252` then says), rather than replacement characters.
QString decodeUnlabelled(const char* data, int size, bool* windows1252 = nullptr);

// Text that begins with the byte-order mark of UTF-16 or UTF-32 (either
// byte order), as UTF-8 without the mark, in `utf8`, with the encoding's
// name; units that are not text of that encoding (a lone surrogate, a
// number past U+10FFFF, bytes left over at the end) become U+FFFD, counted
// in `invalid`. False for any other text (UTF-8 and 8-bit text carry no
// such mark, or one the reader does not need), and when the progress
// stopped.
bool fromUnicodeWithMark(const QByteArray& bytes, QByteArray* utf8, QString* encoding, int* invalid,
                         vCardProgress* progress = nullptr);

// What reading a value's text had to guess at, for the reader's warnings.
struct Guesses
{
    // It named no character set and was not UTF-8: read as Windows-1252.
    bool windows1252 = false;
    // It named UTF-8 (or a set unknown here, read as UTF-8) and held bytes
    // that are not: those bytes were read as Windows-1252 letters.
    bool notUtf8 = false;
    // It held bytes its named character set cannot read: replaced by U+FFFD.
    bool undecodable = false;
    // The character set it named.
    QString charset;
};

// Line breaks (CR LF, LF, CR) as the two characters "\n", so that written
// text can never start a line of its own.
QString escapeLineBreaks(const QString& text);

// Property names in upper case, ASCII letters only: a name is ASCII in
// every version, and Unicode upper-casing could turn another name into
// BEGIN or END, or change its length (ß to SS).
QString upperName(const QString& name);

// A name without surrounding white space and its leading "item<n>." group
// prefixes (in any case).
QByteArray withoutGroupPrefix(const QByteArray& name);

enum class Boundary { None, Begin, End };
// Whether a logical line opens or closes a card: exactly the lines the
// property reader (at that version) would read as a BEGIN or END property
// whose value is VCARD, in any case, around white space, behind a group
// prefix, with or without parameters. So no property read from a card can
// write as a line that ends it.
Boundary boundary(const QByteArray& line, bool version21);

// Where a property line's parts are: the name is [0, nameEnd), the
// parameter text [paramsStart, colon) (empty when paramsStart == colon),
// the value after the colon. A ":" inside a quoted parameter value does
// not end the parameters. False for a line without a ":".
bool splitLine(const QByteArray& line, int* nameEnd, int* paramsStart, int* colon);

// Whether the first encoding parameter names base64 ("b", "BASE64") or
// quoted-printable.
enum class Transfer { Text, Base64, QuotedPrintable };
Transfer transferOf(const QList<vCardParameter>& parameters);
Transfer transferOf(const QString& encoding);

// The character set the first CHARSET parameter names, when Qt knows it and
// it writes ASCII as ASCII (so that a card's ";", ":" and line ends keep
// their meaning); otherwise none, and the text is UTF-8.
QTextCodec* codecOf(const QList<vCardParameter>& parameters);

// Quoted-printable bytes decoded; "=" not followed by two hex digits stays
// as it is, a last "=" (a soft break nothing followed) is dropped.
QByteArray decodeQuotedPrintable(const char* data, int size);

// A property's value as read: quoted-printable decoded (up to a zero byte)
// or base64 without its white space, in the character set the parameters
// name (decodeUnlabelled() when they name none; UTF-8 where they name one
// Qt does not know or cannot read ASCII in, with the bytes that are not
// UTF-8 read as Windows-1252), line breaks as LF, and split into components
// (splitComponents(), or at every ";" for base64). `guesses` hears what had
// to be guessed. `progress`, when given, hears how far the work has come
// (in parts of its piece) and can stop it; the value is then empty.
QStringList decodeValue(const char* data, int size, const QList<vCardParameter>& params, bool version21,
                        Guesses* guesses = nullptr, vCardProgress* progress = nullptr);

// The value's components: split at ";" that no backslash escapes, with
// "\\", "\;", "\," and "\:" unescaped, and "\n" or "\N" as a line break
// except in 2.1, where that escape is not defined. Other backslashes stay.
QStringList splitComponents(const QString& value, bool version21);

// The components joined with ";" and escaped so that splitComponents()
// gives them back. 3.0 escapes every backslash, line break and (unless
// `keepCommas`) comma; 2.1 escapes only what its reader would misread, and
// leaves line breaks to quoted-printable.
QString joinComponents(const QStringList& components, bool version21, bool keepCommas);

// Properties whose commas separate list items or belong to an address
// (a URI) rather than to text, so a writer leaves them unescaped.
bool keepsCommas(const QString& upperName, const QList<vCardParameter>& parameters);

// The lines of `head` + ":" + `value` as quoted-printable, none longer than
// LineOctets; a continuation line never begins with white space or with
// what could read as BEGIN or END.
QByteArray encodeQuotedPrintable(const QByteArray& head, const QByteArray& value);

// A line folded into lines of at most LineOctets octets, each continuation
// line beginning with one space; UTF-8 sequences stay whole when `utf8`, and
// so do the first `keepWhole` octets (a 2.1 reader keeps the space of a fold,
// which a base64 value ignores but a name or parameter would not).
QByteArray fold(const QByteArray& line, bool utf8, int keepWhole = 0);

} // namespace vCardText
