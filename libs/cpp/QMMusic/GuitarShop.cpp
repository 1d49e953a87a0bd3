/*
 * Both constructors end in fillLinks(), which gets the guitar catalogue and a locale, the system's
 * by default.
 */
#include "GuitarShop.h"

#include "ShopCatalogues.h"

namespace QMMusic {

GuitarShop::GuitarShop(QObject* parent)
    : GuitarShop(QLocale::system(), parent)
{
}

GuitarShop::GuitarShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(ShopCatalogues::guitar(), locale);
}

} // namespace QMMusic
