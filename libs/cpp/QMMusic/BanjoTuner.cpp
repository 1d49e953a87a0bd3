/*
 * Sets up the banjo's strings, then its links for the given locale or the system's.
 */
#include "BanjoTuner.h"

namespace QMMusic {

BanjoTuner::BanjoTuner(QWidget* parent)
    : BanjoTuner(QLocale::system(), parent)
{
}

BanjoTuner::BanjoTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("BanjoTuner");
    setUpLinks(TunerLinkTable::Banjo, locale);
}

} // namespace QMMusic
