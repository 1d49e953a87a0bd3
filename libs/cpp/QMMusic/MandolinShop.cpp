/*
 * Hands the mandolin catalogue to fillLinks() with a locale; the shorter constructor supplies the
 * system's and delegates.
 */
#include "MandolinShop.h"

#include "ShopCatalogues.h"

namespace QMMusic {

MandolinShop::MandolinShop(QObject* parent)
    : MandolinShop(QLocale::system(), parent)
{
}

MandolinShop::MandolinShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(ShopCatalogues::mandolin(), locale);
}

} // namespace QMMusic
