#include "GuitarShop.h"

namespace QMMusic {

namespace {

// Store category numbers per site (United States, Germany, France, United
// Kingdom, Canada) as the store assigned them, then the article titles.
const MusicShopBase::Catalogue kCatalogue = {
    {
        { 8, 9, 10, 11, 12 },
        { 8, 9, 10, 12, 13 },
        { 6, 7, 8, 9, 10 },
        { 6, 7, 8, 9, 10 },
        { 6, 7, 8, 9, 10 },
    },
    "Guitar", "Gitarre", "Guitare",
};

} // namespace

GuitarShop::GuitarShop(QObject* parent)
    : GuitarShop(QLocale::system(), parent)
{
}

GuitarShop::GuitarShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(kCatalogue, locale);
}

} // namespace QMMusic
