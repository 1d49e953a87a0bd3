/*
 * Fills the bass guitar's links for one country; the constructor without a locale delegates with
 * the system's.
 */
#include "BassShop.h"

#include "ShopCatalogues.h"

namespace QMMusic {

BassShop::BassShop(QObject* parent)
    : BassShop(QLocale::system(), parent)
{
}

BassShop::BassShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(ShopCatalogues::bassGuitar(), locale);
}

} // namespace QMMusic
