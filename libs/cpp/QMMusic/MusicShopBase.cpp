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

void MusicShopBase::fillLinks(const Catalogue& catalogue, const QLocale& locale)
{
    const ShopLinks::Site site = ShopLinks::siteForCountry(locale.country());
    const int* numbers = catalogue.categories[site];
    m_mustHaveLink = ShopLinks::storeLink(site, numbers[0]);
    m_niceToHaveLink = ShopLinks::storeLink(site, numbers[1]);
    m_readLink = ShopLinks::storeLink(site, numbers[2]);
    m_hearLink = ShopLinks::storeLink(site, numbers[3]);
    m_seeLink = ShopLinks::storeLink(site, numbers[4]);

    const char* title = catalogue.englishTitle;
    if (site == ShopLinks::Germany)
        title = catalogue.germanTitle;
    else if (site == ShopLinks::France)
        title = catalogue.frenchTitle;
    m_wikipediaLink = ShopLinks::articleLink(site, QString::fromUtf8(title));
}

} // namespace QMMusic
