#include "../GalleryEntry.h"

#include <QMMusic/BanjoChordsMainPage.h>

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
