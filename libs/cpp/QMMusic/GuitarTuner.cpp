/*
 * Sets up the strings under the name "GuitarTuner", then the guitar links for a locale, the
 * system's unless one is given.
 */
#include "GuitarTuner.h"

namespace QMMusic {

GuitarTuner::GuitarTuner(QWidget* parent)
    : GuitarTuner(QLocale::system(), parent)
{
}

GuitarTuner::GuitarTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("GuitarTuner");
    setUpLinks(TunerLinkTable::Guitar, locale);
}

} // namespace QMMusic
