#pragma once

#include <QLocale>
#include <QString>

namespace QMMusic {

// The web links behind an instrument's shop and encyclopedia entries: which
// country site of the online shop a user gets, and how store and article
// links are written. Chord pages and tuners share these rules.
class ShopLinks
{
public:
    enum Site { UnitedStates, Germany, France, UnitedKingdom, Canada };
    static constexpr int SiteCount = 5;

    // Only the country decides; the language plays no part. Countries without
    // a site of their own get the United States site.
    static Site siteForCountry(QLocale::Country country);

    // "http://<host>/<affiliate tag>?_encoding=UTF8&node=<category>".
    static QString storeLink(Site site, int category);

    // The article in the site's encyclopedia edition: German for the German
    // site, French for the French one, English for all others.
    static QString articleLink(Site site, const QString& title);
};

} // namespace QMMusic
