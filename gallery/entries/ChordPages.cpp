#include "../GalleryEntry.h"

#include <QMMusic/BalalaikaChordsMainPage.h>
#include <QMMusic/BanjoChordsMainPage.h>
#include <QMMusic/BassChordsMainPage.h>
#include <QMMusic/BassChordsMainPage2.h>
#include <QMMusic/GuitarChordsMainPage.h>
#include <QMMusic/MandolinChordsMainPage.h>
#include <QMMusic/PianoChordsMainPage.h>
#include <QMMusic/UkuleleChordsMainPage.h>

// The chord pages, each as the host creates it: without a parent, with its
// shop entries added once.
namespace {
template <typename Page>
QWidget* chordPage()
{
    auto* page = new Page(nullptr);
    page->createShop();
    page->resize(480, 600);
    return page;
}
} // namespace

GALLERY_ENTRY("chords-banjo", "Banjo chords", chordPage<QMMusic::BanjoChordsMainPage>);
GALLERY_ENTRY("chords-guitar", "Guitar chords", chordPage<QMMusic::GuitarChordsMainPage>);
GALLERY_ENTRY("chords-balalaika", "Balalaika chords", chordPage<QMMusic::BalalaikaChordsMainPage>);
GALLERY_ENTRY("chords-mandolin", "Mandolin chords", chordPage<QMMusic::MandolinChordsMainPage>);
GALLERY_ENTRY("chords-ukulele", "Ukulele chords", chordPage<QMMusic::UkuleleChordsMainPage>);
GALLERY_ENTRY("chords-bass", "Bass chords, open positions", chordPage<QMMusic::BassChordsMainPage>);
GALLERY_ENTRY("chords-bass2", "Bass chords, higher positions", chordPage<QMMusic::BassChordsMainPage2>);
GALLERY_ENTRY("chords-piano", "Piano chords", chordPage<QMMusic::PianoChordsMainPage>);
