/*
 * Holds the shop data of the instruments as constant tables and hands them out by reference. A
 * shop passes its table together with a locale to fillLinks, as PianoShop does with piano().
 * Meaning comes from position alone: the row selects the site and the column the link, so a number
 * moved within its table still compiles but belongs to another site or link.
 */
#include "ShopCatalogues.h"

namespace QMMusic {

namespace {

// Taken from the base class, so the marker written in these tables is the same value that class
// declares.
constexpr int KeepDefault = MusicShopBase::KeepDefault;

// Store category numbers per site (United States, Germany, France, United
// Kingdom, Canada) in link order, as the store assigned them, then the
// article titles (English, German, French). KeepDefault leaves a link at the
// United States site's.
const MusicShopBase::Catalogue k_piano = {
    {
        { 60, 61, 62, 63, 64 },
        { 63, 64, 65, 66, 67 },
        { 57, 58, 59, 60, 61 },
        { 57, 58, 59, 60, 61 },
        { 56, 57, 58, 59, 60 },
    },
    "Piano", "Klavier", "Piano",
};

// Rows are not always consecutive: the United States row here leaves out 2 and 6, so a row cannot
// be worked out from its first number.
const MusicShopBase::Catalogue k_violin = {
    {
        { 1, 3, 4, 5, 7 },
        { 1, 2, 4, 6, 7 },
        { 1, 2, 3, 4, 5 },
        { 1, 2, 3, 4, 5 },
        { 1, 2, 3, 4, 5 },
    },
    "Violin", "Violine", "Violon",
};

// France and the United Kingdom have equal rows for some instruments, such as the piano, but here
// they start at 21 and 22, so each site keeps its own row. The bracketed part and the underscores
// belong to the French title.
const MusicShopBase::Catalogue k_viola = {
    {
        { 25, 26, 27, 28, 29 },
        { 25, 26, 27, 28, 29 },
        { 21, 22, 23, 24, 25 },
        { 22, 23, 24, 25, 26 },
        { 21, 22, 23, 24, 25 },
    },
    "Viola", "Bratsche", "Alto_(instrument_à_cordes)",
};

const MusicShopBase::Catalogue k_cello = {
    {
        { 40, 41, 42, 43, 44 },
        { 45, 46, 47, 48, 49 },
        { 37, 38, 39, 40, 41 },
        { 37, 38, 39, 40, 41 },
        { 36, 37, 38, 39, 40 },
    },
    "Cello", "Violoncello", "Violoncelle",
};

const MusicShopBase::Catalogue k_doubleBass = {
    {
        { 55, 56, 57, 58, 59 },
        { 53, 54, 55, 56, 57 },
        { 52, 53, 54, 55, 56 },
        { 52, 53, 54, 55, 56 },
        { 51, 52, 53, 54, 55 },
    },
    "Double_bass", "Kontrabass", "Contrebasse",
};

const MusicShopBase::Catalogue k_guitar = {
    {
        { 8, 9, 10, 11, 12 },
        { 8, 9, 10, 12, 13 },
        { 6, 7, 8, 9, 10 },
        { 6, 7, 8, 9, 10 },
        { 6, 7, 8, 9, 10 },
    },
    "Guitar", "Gitarre", "Guitare",
};

const MusicShopBase::Catalogue k_bassGuitar = {
    {
        { 19, 20, 21, 23, 24 },
        { 20, 21, 22, 23, 24 },
        { 16, 17, 18, 19, 20 },
        { 17, 18, 19, 20, 21 },
        { 16, 17, 18, 19, 20 },
    },
    "Bass_guitar", "E-Bass", "Guitare_basse",
};

// The German row is out of numerical order on purpose of position: its third link is 43 and its
// fourth 40, and sorting it would swap their targets. The accented French title depends on this
// source file's encoding being kept.
const MusicShopBase::Catalogue k_ukulele = {
    {
        { 35, 36, 37, 38, 39 },
        { 36, 38, 43, 40, 44 },
        { 31, 32, 33, 34, 36 },
        { 32, 33, 34, 35, 36 },
        { 31, 32, 33, 34, 35 },
    },
    "Ukulele", "Ukulele", "Ukulélé",
};

const MusicShopBase::Catalogue k_banjo = {
    {
        { 50, 51, 52, 53, 54 },
        { 58, 59, 60, 61, 62 },
        { 47, 48, 49, 50, 51 },
        { 47, 48, 49, 50, 51 },
        { 46, 47, 48, 49, 50 },
    },
    "Banjo", "Banjo", "Banjo",
};

// Here too the German numbers follow the links and not their size: 33 stands third, before 32.
const MusicShopBase::Catalogue k_balalaika = {
    {
        { 30, 31, 32, 33, 34 },
        { 30, 31, 33, 32, 34 },
        { 26, 27, 28, 29, 30 },
        { 27, 28, 29, 30, 31 },
        { 26, 27, 28, 29, 30 },
    },
    "Balalaika", "Balalaika", "Balalaïka",
};

const MusicShopBase::Catalogue k_mandolin = {
    {
        { 13, 14, 15, 17, 18 },
        { 14, 15, 17, 18, 19 },
        { 11, 12, 13, 14, 15 },
        { 11, 13, 14, 15, 16 },
        { 11, 12, 13, 14, 15 },
    },
    "Mandolin", "Mandoline", "Mandoline",
};

// The German row has numbers for three links only. Its third and fifth hold KeepDefault and so
// stay at the United States site's 47 and 49, while the 52 between them must remain fourth.
// Dropping a marker would shift the numbers after it.
const MusicShopBase::Catalogue k_dombra = {
    {
        { 45, 46, 47, 48, 49 },
        { 50, 51, KeepDefault, 52, KeepDefault },
        { 42, 43, 44, 45, 46 },
        { 42, 43, 44, 45, 46 },
        { 41, 42, 43, 44, 45 },
    },
    "Dombra", "Dombra", "Dombra",
};

} // namespace

// The tables are constant and last as long as the program, so a caller may keep the reference, and
// shops for different locales can read the same table.
const MusicShopBase::Catalogue& ShopCatalogues::piano() { return k_piano; }
const MusicShopBase::Catalogue& ShopCatalogues::violin() { return k_violin; }
const MusicShopBase::Catalogue& ShopCatalogues::viola() { return k_viola; }
const MusicShopBase::Catalogue& ShopCatalogues::cello() { return k_cello; }
const MusicShopBase::Catalogue& ShopCatalogues::doubleBass() { return k_doubleBass; }
const MusicShopBase::Catalogue& ShopCatalogues::guitar() { return k_guitar; }
const MusicShopBase::Catalogue& ShopCatalogues::bassGuitar() { return k_bassGuitar; }
const MusicShopBase::Catalogue& ShopCatalogues::ukulele() { return k_ukulele; }
const MusicShopBase::Catalogue& ShopCatalogues::banjo() { return k_banjo; }
const MusicShopBase::Catalogue& ShopCatalogues::balalaika() { return k_balalaika; }
const MusicShopBase::Catalogue& ShopCatalogues::mandolin() { return k_mandolin; }
const MusicShopBase::Catalogue& ShopCatalogues::dombra() { return k_dombra; }

} // namespace QMMusic
