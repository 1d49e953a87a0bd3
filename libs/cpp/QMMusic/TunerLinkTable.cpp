/*
 * Picks an instrument's catalogue and has MusicShopBase choose its links for the locale.
 */
#include "TunerLinkTable.h"

#include "MusicShopBase.h"
#include "ShopCatalogues.h"

namespace QMMusic {

QStringList TunerLinkTable::links(Instrument instrument, const QLocale& locale)
{
    using Row = const MusicShopBase::Catalogue& (*)();
    // Indexed by the Instrument value, so the order must match the enum: BassGuitar is 5 and takes
    // the sixth entry.
    static const Row rows[] = {
        ShopCatalogues::violin,  ShopCatalogues::viola,   ShopCatalogues::cello,     ShopCatalogues::doubleBass,
        ShopCatalogues::guitar,  ShopCatalogues::bassGuitar, ShopCatalogues::ukulele, ShopCatalogues::banjo,
        ShopCatalogues::balalaika, ShopCatalogues::mandolin, ShopCatalogues::dombra,
    };
    return MusicShopBase::links(rows[instrument](), locale);
}

} // namespace QMMusic
