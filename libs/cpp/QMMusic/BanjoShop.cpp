/*
 * Fills the banjo's links for one country; the constructor without a locale delegates with the
 * system's.
 */
#include "BanjoShop.h"

#include "ShopCatalogues.h"

namespace QMMusic {

BanjoShop::BanjoShop(QObject* parent)
    : BanjoShop(QLocale::system(), parent)
{
}

BanjoShop::BanjoShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(ShopCatalogues::banjo(), locale);
}

} // namespace QMMusic
