/*
 * Registers the complete tuners window and eleven single pages as gallery entries. The single
 * pages share one template, which builds the page class, puts the tuners' sheet on that widget and
 * gives it a title and size; the window entry sets only a title.
 */
#include "../GalleryEntry.h"

#include <QMMusic/BalalaikaTuner.h>
#include <QMMusic/BanjoTuner.h>
#include <QMMusic/BassGuitarTuner.h>
#include <QMMusic/CelloTuner.h>
#include <QMMusic/DombraTuner.h>
#include <QMMusic/DoubleBassTuner.h>
#include <QMMusic/GuitarTuner.h>
#include <QMMusic/MandolinTuner.h>
#include <QMMusic/TunersMainPage.h>
#include <QMMusic/TunersStyleSheet.h>
#include <QMMusic/UkuleleTuner.h>
#include <QMMusic/ViolaTuner.h>
#include <QMMusic/ViolinTuner.h>

// The tuners window as a program would open it (it puts its own style sheet
// on the whole application), and each reference-tone page on its own, styled
// by the same sheet on the page alone so the gallery keeps its own look.
namespace {

QWidget* tunersWindow()
{
    auto* page = new QMMusic::TunersMainPage;
    page->setWindowTitle(QObject::tr("Tuners"));
    return page;
}

// Page must be a widget class whose constructor accepts a null parent. The result has no parent,
// so it opens as a window of its own and whoever receives it has to see to its deletion.
template <class Page>
QWidget* tunerPage(const char* title)
{
    auto* page = new Page(nullptr);
    page->setStyleSheet(QMMusic::tunersStyleSheet());
    // The title is a run-time value looked up by its exact text; without a matching translation tr
    // returns it unchanged.
    page->setWindowTitle(QObject::tr(title));
    page->resize(480, 636);
    return page;
}

} // namespace

GALLERY_ENTRY("tuners", "Tuners window", tunersWindow);
// Each line carries three separate strings: the id, the entry's title and the window's title. A
// new page needs its header, a template argument and all three.
GALLERY_ENTRY("tuner-violin", "Violin tuner page", [] { return tunerPage<QMMusic::ViolinTuner>("Violin tuner"); });
GALLERY_ENTRY("tuner-viola", "Viola tuner page", [] { return tunerPage<QMMusic::ViolaTuner>("Viola tuner"); });
GALLERY_ENTRY("tuner-cello", "Cello tuner page", [] { return tunerPage<QMMusic::CelloTuner>("Cello tuner"); });
GALLERY_ENTRY("tuner-doublebass", "Double bass tuner page",
              [] { return tunerPage<QMMusic::DoubleBassTuner>("Double bass tuner"); });
GALLERY_ENTRY("tuner-guitar", "Guitar tuner page", [] { return tunerPage<QMMusic::GuitarTuner>("Guitar tuner"); });
GALLERY_ENTRY("tuner-bassguitar", "Bass guitar tuner page",
              [] { return tunerPage<QMMusic::BassGuitarTuner>("Bass guitar tuner"); });
GALLERY_ENTRY("tuner-ukulele", "Ukulele tuner page", [] { return tunerPage<QMMusic::UkuleleTuner>("Ukulele tuner"); });
GALLERY_ENTRY("tuner-banjo", "Banjo tuner page", [] { return tunerPage<QMMusic::BanjoTuner>("Banjo tuner"); });
GALLERY_ENTRY("tuner-balalaika", "Balalaika tuner page",
              [] { return tunerPage<QMMusic::BalalaikaTuner>("Balalaika tuner"); });
GALLERY_ENTRY("tuner-mandolin", "Mandolin tuner page", [] { return tunerPage<QMMusic::MandolinTuner>("Mandolin tuner"); });
GALLERY_ENTRY("tuner-dombra", "Dombra tuner page", [] { return tunerPage<QMMusic::DombraTuner>("Dombra tuner"); });
