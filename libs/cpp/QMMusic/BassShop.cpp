#include "BassShop.h"

namespace QMMusic {

namespace {

// Store category numbers per site (United States, Germany, France, United
// Kingdom, Canada) as the store assigned them, then the article titles.
const MusicShopBase::Catalogue kCatalogue = {
    {
        { 19, 20, 21, 23, 24 },
        { 20, 21, 22, 23, 24 },
        { 16, 17, 18, 19, 20 },
        { 17, 18, 19, 20, 21 },
        { 16, 17, 18, 19, 20 },
    },
    "Bass_guitar", "E-Bass", "Guitare_basse",
};

} // namespace

BassShop::BassShop(QObject* parent)
    : BassShop(QLocale::system(), parent)
{
}

BassShop::BassShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(kCatalogue, locale);
}

} // namespace QMMusic
