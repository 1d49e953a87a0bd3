/*
 * Fills the piano links once per shop, the shorter constructor delegating with the system locale.
 */
#include "PianoShop.h"

#include "ShopCatalogues.h"

namespace QMMusic {

PianoShop::PianoShop(QObject* parent)
    : PianoShop(QLocale::system(), parent)
{
}

PianoShop::PianoShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(ShopCatalogues::piano(), locale);
}

} // namespace QMMusic
