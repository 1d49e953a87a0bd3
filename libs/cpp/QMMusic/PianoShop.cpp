#include "PianoShop.h"

namespace QMMusic {

namespace {

// Store category numbers per site (United States, Germany, France, United
// Kingdom, Canada) as the store assigned them, then the article titles.
const MusicShopBase::Catalogue kCatalogue = {
    {
        { 60, 61, 62, 63, 64 },
        { 63, 64, 65, 66, 67 },
        { 57, 58, 59, 60, 61 },
        { 57, 58, 59, 60, 61 },
        { 56, 57, 58, 59, 60 },
    },
    "Piano", "Klavier", "Piano",
};

} // namespace

PianoShop::PianoShop(QObject* parent)
    : PianoShop(QLocale::system(), parent)
{
}

PianoShop::PianoShop(const QLocale& locale, QObject* parent)
    : MusicShopBase(parent)
{
    fillLinks(kCatalogue, locale);
}

} // namespace QMMusic
