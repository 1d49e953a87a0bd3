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
GALLERY_ENTRY("notes-piano", "Piano notes", Gallery::hostedMainPage<QMMusic::PianoMarendelMainPage>(1100, 760));
GALLERY_ENTRY("notes-ukulele", "Ukulele notes", Gallery::hostedMainPage<QMMusic::UkuleleMarendelMainPage>(1100, 760));
GALLERY_ENTRY("notes-guitar", "Guitar notes", Gallery::hostedMainPage<QMMusic::GuitarMarendelMainPage>(1100, 760));
GALLERY_ENTRY("notes-violin", "Violin notes", Gallery::hostedMainPage<QMMusic::ViolinMarendelMainPage>(1100, 760));
GALLERY_ENTRY("notes-bass", "Bass guitar notes", Gallery::hostedMainPage<QMMusic::BassMarendelMainPage>(1100, 760));
GALLERY_ENTRY("notes-balalaika", "Balalaika notes", Gallery::hostedMainPage<QMMusic::BalalaikaMarendelMainPage>(1100, 760));
GALLERY_ENTRY("notes-banjo", "Banjo notes", Gallery::hostedMainPage<QMMusic::BanjoMarendelMainPage>(1100, 760));
GALLERY_ENTRY("notes-mandolin", "Mandolin notes", Gallery::hostedMainPage<QMMusic::MandolinMarendelMainPage>(1100, 760));
