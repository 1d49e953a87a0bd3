#include "MandolinShop.h"

namespace QMMusic {

namespace {

// Store category numbers per site (United States, Germany, France, United
// Kingdom, Canada) as the store assigned them, then the article titles.
const MusicShopBase::Catalogue kCatalogue = {
    {
        { 13, 14, 15, 17, 18 },
        { 14, 15, 17, 18, 19 },
        { 11, 12, 13, 14, 15 },
        { 11, 13, 14, 15, 16 },
        { 11, 12, 13, 14, 15 },
    },
    "Mandolin", "Mandoline", "Mandoline",
};

} // namespace

MandolinShop::MandolinShop(QObject* parent)
    : MandolinShop(QLocale::system(), parent)
{
}

MandolinShop::MandolinShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(kCatalogue, locale);
}

} // namespace QMMusic
