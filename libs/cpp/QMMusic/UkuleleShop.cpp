/*
 * Fills the common shop with the ukulele catalogue's links for the system's or a given locale.
 */
#include "UkuleleShop.h"

#include "ShopCatalogues.h"

namespace QMMusic {

UkuleleShop::UkuleleShop(QObject* parent)
    : UkuleleShop(QLocale::system(), parent)
{
}

UkuleleShop::UkuleleShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(ShopCatalogues::ukulele(), locale);
}

} // namespace QMMusic
