#include "ViolinShop.h"

namespace QMMusic {

namespace {

// Store category numbers per site (United States, Germany, France, United
// Kingdom, Canada) as the store assigned them, then the article titles.
const MusicShopBase::Catalogue kCatalogue = {
    {
        { 1, 3, 4, 5, 7 },
        { 1, 2, 4, 6, 7 },
        { 1, 2, 3, 4, 5 },
        { 1, 2, 3, 4, 5 },
        { 1, 2, 3, 4, 5 },
    },
    "Violin", "Violine", "Violon",
};

} // namespace

ViolinShop::ViolinShop(QObject* parent)
    : ViolinShop(QLocale::system(), parent)
{
}

ViolinShop::ViolinShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(kCatalogue, locale);
}

} // namespace QMMusic
