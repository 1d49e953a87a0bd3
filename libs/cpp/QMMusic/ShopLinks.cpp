/*
 * Maps a country to a shop site, then builds store and article addresses for that site from the
 * hosts and tags in MakerAddresses, keeping no state between calls.
 */
#include "ShopLinks.h"

#include <QMWidgets/MakerAddresses.h>

namespace QMMusic {

namespace MA = QMWidgets::MakerAddresses;

ShopLinks::Site ShopLinks::siteForCountry(QLocale::Country country)
{
    switch (country) {
    case QLocale::France:
        return France;
    // Austria, for example, yields Germany, so articleLink then gives it German articles too.
    case QLocale::Germany:
    case QLocale::Switzerland:
    case QLocale::Austria:
        return Germany;
    case QLocale::UnitedKingdom:
        return UnitedKingdom;
    case QLocale::Canada:
        return Canada;
    default:
        return UnitedStates;
    }
}

QString ShopLinks::storeLink(Site site, int category)
{
    // Stands for any value the switch does not list, as it has no default.
    MA::ShopStorefront front = MA::shopUnitedStates;
    switch (site) {
    case UnitedStates: front = MA::shopUnitedStates; break;
    case Germany: front = MA::shopGermany; break;
    case France: front = MA::shopFrance; break;
    case UnitedKingdom: front = MA::shopUnitedKingdom; break;
    case Canada: front = MA::shopCanada; break;
    }
    // The first arg() fills %1 and %2 together, leaving %3 for the category.
    return QString("http://%1/%2?_encoding=UTF8&node=%3")
        .arg(QLatin1String(front.host), QLatin1String(front.tag))
        .arg(category);
}

QString ShopLinks::articleLink(Site site, const QString& title)
{
    const char* host = MA::encyclopediaEnglish;
    if (site == Germany)
        host = MA::encyclopediaGerman;
    else if (site == France)
        host = MA::encyclopediaFrench;
    return QString("http://") + QLatin1String(host) + "/wiki/" + title;
}

} // namespace QMMusic
