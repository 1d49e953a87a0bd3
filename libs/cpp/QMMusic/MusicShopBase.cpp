/*
 * Turns an instrument's catalogue and a locale into six links. The country picks a site, the site
 * picks a row of category numbers and a title, and fillLinks() stores the results for the getters.
 * Later changes of locale do not reach them.
 */
#include "MusicShopBase.h"

#include "ShopLinks.h"

namespace QMMusic {

MusicShopBase::MusicShopBase(QObject* parent)
    : QObject(parent)
{
}

QString MusicShopBase::mustHaveLink() const { return m_mustHaveLink; }
QString MusicShopBase::niceToHaveLink() const { return m_niceToHaveLink; }
QString MusicShopBase::readLink() const { return m_readLink; }
QString MusicShopBase::hearLink() const { return m_hearLink; }
QString MusicShopBase::seeLink() const { return m_seeLink; }
QString MusicShopBase::wikipediaLink() const { return m_wikipediaLink; }

QStringList MusicShopBase::links(const Catalogue& catalogue, const QLocale& locale)
{
    const ShopLinks::Site site = ShopLinks::siteForCountry(locale.country());
    const int* numbers = catalogue.categories[site];
    const int* defaults = catalogue.categories[ShopLinks::UnitedStates];
    QStringList result;
    for (int role = 0; role < 5; ++role) {
        // A number goes with its own site, so KeepDefault switches both: a 0 in the French row
        // gives the United States number on the United States site.
        result << (numbers[role] == KeepDefault ? ShopLinks::storeLink(ShopLinks::UnitedStates, defaults[role])
                                                : ShopLinks::storeLink(site, numbers[role]));
    }

    // Sites other than the German and French take the English title.
    const char* title = catalogue.englishTitle;
    if (site == ShopLinks::Germany)
        title = catalogue.germanTitle;
    else if (site == ShopLinks::France)
        title = catalogue.frenchTitle;
    result << ShopLinks::articleLink(site, QString::fromUtf8(title));
    return result;
}

void MusicShopBase::fillLinks(const Catalogue& catalogue, const QLocale& locale)
{
    // The indexes rely on the order in which links() appends.
    const QStringList six = links(catalogue, locale);
    m_mustHaveLink = six[0];
    m_niceToHaveLink = six[1];
    m_readLink = six[2];
    m_hearLink = six[3];
    m_seeLink = six[4];
    m_wikipediaLink = six[5];
}

} // namespace QMMusic
