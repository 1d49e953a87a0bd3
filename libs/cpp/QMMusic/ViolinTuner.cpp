/*
 * Sets up the common tuner page with the violin's strings and its links for a locale.
 */
#include "ViolinTuner.h"

namespace QMMusic {

ViolinTuner::ViolinTuner(QWidget* parent)
    : ViolinTuner(QLocale::system(), parent)
{
}

ViolinTuner::ViolinTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("ViolinTuner");
    setUpLinks(TunerLinkTable::Violin, locale);
}

} // namespace QMMusic
