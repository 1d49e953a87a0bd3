#pragma once

#include "MusicShopBase.h"

namespace QMMusic {

// Every instrument's shop category numbers and encyclopedia titles, in one
// place: the chord pages' shops and the tuner pages read the same rows.
class ShopCatalogues
{
public:
    static const MusicShopBase::Catalogue& piano();
    static const MusicShopBase::Catalogue& violin();
    static const MusicShopBase::Catalogue& viola();
    static const MusicShopBase::Catalogue& cello();
    static const MusicShopBase::Catalogue& doubleBass();
    static const MusicShopBase::Catalogue& guitar();
    static const MusicShopBase::Catalogue& bassGuitar();
    static const MusicShopBase::Catalogue& ukulele();
    static const MusicShopBase::Catalogue& banjo();
    static const MusicShopBase::Catalogue& balalaika();
    static const MusicShopBase::Catalogue& mandolin();
    static const MusicShopBase::Catalogue& dombra();
};

} // namespace QMMusic
