/*
 * Registers the chord pages as gallery entries, all through the same hostedMainPage template. It
 * is called with a page class and the same two numbers, and its result stands where other entries
 * pass a factory function, so a new instrument needs only its header and one more entry.
 */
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
GALLERY_ENTRY("chords-banjo", "Banjo chords", Gallery::hostedMainPage<QMMusic::BanjoChordsMainPage>(480, 600));
GALLERY_ENTRY("chords-guitar", "Guitar chords", Gallery::hostedMainPage<QMMusic::GuitarChordsMainPage>(480, 600));
GALLERY_ENTRY("chords-balalaika", "Balalaika chords", Gallery::hostedMainPage<QMMusic::BalalaikaChordsMainPage>(480, 600));
GALLERY_ENTRY("chords-mandolin", "Mandolin chords", Gallery::hostedMainPage<QMMusic::MandolinChordsMainPage>(480, 600));
GALLERY_ENTRY("chords-ukulele", "Ukulele chords", Gallery::hostedMainPage<QMMusic::UkuleleChordsMainPage>(480, 600));
// Bass has two pages of separate classes, so each needs an id of its own: chords-bass and
// chords-bass2.
GALLERY_ENTRY("chords-bass", "Bass chords, open positions", Gallery::hostedMainPage<QMMusic::BassChordsMainPage>(480, 600));
GALLERY_ENTRY("chords-bass2", "Bass chords, higher positions", Gallery::hostedMainPage<QMMusic::BassChordsMainPage2>(480, 600));
GALLERY_ENTRY("chords-piano", "Piano chords", Gallery::hostedMainPage<QMMusic::PianoChordsMainPage>(480, 600));
