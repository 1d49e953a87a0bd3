/*
 * Fills the common shop with the violin catalogue's links for the system's or a given locale.
 */
#include "ViolinShop.h"

#include "ShopCatalogues.h"

namespace QMMusic {

ViolinShop::ViolinShop(QObject* parent)
    : ViolinShop(QLocale::system(), parent)
{
}

ViolinShop::ViolinShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(ShopCatalogues::violin(), locale);
}

} // namespace QMMusic
