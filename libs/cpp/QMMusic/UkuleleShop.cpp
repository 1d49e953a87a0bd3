#include "UkuleleShop.h"

namespace QMMusic {

namespace {

// Store category numbers per site (United States, Germany, France, United
// Kingdom, Canada) as the store assigned them, then the article titles.
const MusicShopBase::Catalogue kCatalogue = {
    {
        { 35, 36, 37, 38, 39 },
        { 36, 38, 43, 40, 44 },
        { 31, 32, 33, 34, 36 },
        { 32, 33, 34, 35, 36 },
        { 31, 32, 33, 34, 35 },
    },
    "Ukulele", "Ukulele", "Ukulélé",
};

} // namespace

UkuleleShop::UkuleleShop(QObject* parent)
    : UkuleleShop(QLocale::system(), parent)
{
}

UkuleleShop::UkuleleShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(kCatalogue, locale);
}

} // namespace QMMusic
