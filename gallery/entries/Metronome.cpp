#include "../GalleryEntry.h"

#include <QMMusic/MetronomeMainPage.h>

// The metronome page as a program would show it; the host's rules and
// pictures (host/metronome.qss) give its buttons and beat lights their faces.
GALLERY_ENTRY("metronome", "Metronome", [] {
    auto* page = new QMMusic::MetronomeMainPage(nullptr);
    page->setWindowTitle(QObject::tr("Metronome"));
    page->resize(480, 640);
    return page;
});
