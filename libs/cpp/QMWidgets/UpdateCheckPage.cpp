/*
 * Reads a downloaded page as text, finds the date behind a key and compares it with the build
 * date. evaluate() runs the steps in order and returns at the first that fails, so each outcome
 * names one cause.
 */
#include "UpdateCheckPage.h"

namespace QMWidgets {

QString UpdateCheckPage::text(const QByteArray& body)
{
    const int nul = body.indexOf('\0');
    return QString::fromLatin1(nul < 0 ? body : body.left(nul));
}

QString UpdateCheckPage::key(const QString& magicString)
{
    return magicString + ":1.1.";
}

QString UpdateCheckPage::dateText(const QString& pageText, const QString& magicString)
{
    const QString k = key(magicString);
    const int at = pageText.indexOf(k, 0, Qt::CaseSensitive);
    if (at < 0)
        return QString();
    // For the magic "OV" and the page "xOV:1.1.05.03.2024" with CR LF, the key is at 1 and 7 long,
    // so the date starts at 8; the CR is then cut off.
    const int start = at + k.size();
    const int lineFeed = pageText.indexOf(QLatin1Char('\n'), start);
    if (lineFeed < 0)
        return QString();
    QString date = pageText.mid(start, lineFeed - start);
    if (date.endsWith(QLatin1Char('\r')))
        date.chop(1);
    // Found but empty stays distinct from not found.
    return date.isNull() ? QString("") : date;
}

UpdateCheckPage::Outcome UpdateCheckPage::evaluate(const QByteArray& body, const QString& magicString,
                                                   const QDate& buildDate)
{
    const QString page = text(body);
    if (page.isEmpty())
        return Empty;
    const QString k = key(magicString);
    if (!page.contains(k, Qt::CaseSensitive))
        return KeyMissing;
    const QString date = dateText(page, magicString);
    // The key is known to be present here, so null can only mean a missing line feed.
    if (date.isNull())
        return NoLineFeed;
    const QDate pageDate = QDate::fromString(date, "dd.MM.yyyy");
    if (pageDate.isValid() && buildDate.isValid() && pageDate > buildDate)
        return Newer;
    return NotNewer;
}

} // namespace QMWidgets
