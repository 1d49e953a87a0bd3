#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace QMWidgets {

// What the maker's update check page says about the newest build. The page
// is text with a key ("<magic>:1.1.") followed directly by the newest
// build's date as "dd.MM.yyyy" and a line feed, anywhere among other text.
class UpdateCheckPage
{
public:
    enum Outcome {
        Empty,         // no page: no connection, an error or an empty body
        KeyMissing,    // no newer build known
        NoLineFeed,    // a date that does not end: nothing to say
        Newer,         // the page names a build later than ours
        NotNewer,      // the same, an earlier or an unreadable date
    };

    // The body up to its first NUL byte, read as Latin-1.
    static QString text(const QByteArray& body);
    static QString key(const QString& magicString);
    // The date text after the first occurrence of the key up to the line
    // feed, without a carriage return before it (a page saved with CR LF
    // line ends); a null string when the key or the line feed is missing.
    static QString dateText(const QString& pageText, const QString& magicString);
    static Outcome evaluate(const QByteArray& body, const QString& magicString, const QDate& buildDate);
};

} // namespace QMWidgets
