#include "BanjoShop.h"

namespace QMMusic {

namespace {

// Store category numbers per site (United States, Germany, France, United
// Kingdom, Canada) as the store assigned them, then the article titles.
const MusicShopBase::Catalogue kCatalogue = {
    {
        { 50, 51, 52, 53, 54 },
        { 58, 59, 60, 61, 62 },
        { 47, 48, 49, 50, 51 },
        { 47, 48, 49, 50, 51 },
        { 46, 47, 48, 49, 50 },
    },
    "Banjo", "Banjo", "Banjo",
};

} // namespace

BanjoShop::BanjoShop(QObject* parent)
    : BanjoShop(QLocale::system(), parent)
{
}

BanjoShop::BanjoShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(kCatalogue, locale);
}

} // namespace QMMusic
