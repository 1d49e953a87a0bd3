#include "../GalleryEntry.h"

#include <QMMusic/BalalaikaMarendelMainPage.h>
#include <QMMusic/BanjoMarendelMainPage.h>
#include <QMMusic/BassMarendelMainPage.h>
#include <QMMusic/GuitarMarendelMainPage.h>
#include <QMMusic/MandolinMarendelMainPage.h>
#include <QMMusic/PianoMarendelMainPage.h>
#include <QMMusic/UkuleleMarendelMainPage.h>
#include <QMMusic/ViolinMarendelMainPage.h>

// The note-finding pages, each as the host creates it: the main page without
// a parent, its shop entries added once, then shown. The look of the signs,
// keys, side labels and staves comes from host/notes.qss and the staff and
// trainer rules.
namespace {
template <typename Page>
QWidget* notePage()
{
    auto* page = new Page(nullptr);
    page->createShop();
    page->resize(1100, 760);
    return page;
}
} // namespace

GALLERY_ENTRY("notes-piano", "Piano notes", notePage<QMMusic::PianoMarendelMainPage>);
GALLERY_ENTRY("notes-ukulele", "Ukulele notes", notePage<QMMusic::UkuleleMarendelMainPage>);
GALLERY_ENTRY("notes-guitar", "Guitar notes", notePage<QMMusic::GuitarMarendelMainPage>);
GALLERY_ENTRY("notes-violin", "Violin notes", notePage<QMMusic::ViolinMarendelMainPage>);
GALLERY_ENTRY("notes-bass", "Bass guitar notes", notePage<QMMusic::BassMarendelMainPage>);
GALLERY_ENTRY("notes-balalaika", "Balalaika notes", notePage<QMMusic::BalalaikaMarendelMainPage>);
GALLERY_ENTRY("notes-banjo", "Banjo notes", notePage<QMMusic::BanjoMarendelMainPage>);
GALLERY_ENTRY("notes-mandolin", "Mandolin notes", notePage<QMMusic::MandolinMarendelMainPage>);
