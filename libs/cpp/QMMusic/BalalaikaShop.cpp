#include "BalalaikaShop.h"

namespace QMMusic {

namespace {

// Store category numbers per site (United States, Germany, France, United
// Kingdom, Canada) as the store assigned them, then the article titles.
const MusicShopBase::Catalogue kCatalogue = {
    {
        { 30, 31, 32, 33, 34 },
        { 30, 31, 33, 32, 34 },
        { 26, 27, 28, 29, 30 },
        { 27, 28, 29, 30, 31 },
        { 26, 27, 28, 29, 30 },
    },
    "Balalaika", "Balalaika", "Balalaïka",
};

} // namespace

BalalaikaShop::BalalaikaShop(QObject* parent)
    : BalalaikaShop(QLocale::system(), parent)
{
}

BalalaikaShop::BalalaikaShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(kCatalogue, locale);
}

} // namespace QMMusic
