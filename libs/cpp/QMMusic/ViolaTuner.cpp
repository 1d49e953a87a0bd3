/*
 * Sets up the common tuner page with the viola's strings and its links for a locale.
 */
#include "ViolaTuner.h"

namespace QMMusic {

ViolaTuner::ViolaTuner(QWidget* parent)
    : ViolaTuner(QLocale::system(), parent)
{
}

ViolaTuner::ViolaTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("ViolaTuner");
    setUpLinks(TunerLinkTable::Viola, locale);
}

} // namespace QMMusic
