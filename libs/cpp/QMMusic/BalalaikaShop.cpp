/*
 * Fills the balalaika shop's links for a locale; the shorter constructor delegates, so they are
 * filled once.
 */
#include "BalalaikaShop.h"

#include "ShopCatalogues.h"

namespace QMMusic {

BalalaikaShop::BalalaikaShop(QObject* parent)
    : BalalaikaShop(QLocale::system(), parent)
{
}

BalalaikaShop::BalalaikaShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(ShopCatalogues::balalaika(), locale);
}

} // namespace QMMusic
