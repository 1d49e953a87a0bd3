/*
 * Builds the double bass tuner page: a string-set name and a link table configure the shared base
 * page.
 */
#include "DoubleBassTuner.h"

namespace QMMusic {

DoubleBassTuner::DoubleBassTuner(QWidget* parent)
    : DoubleBassTuner(QLocale::system(), parent)
{
}

DoubleBassTuner::DoubleBassTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("DoubleBassTuner");
    setUpLinks(TunerLinkTable::DoubleBass, locale);
}

} // namespace QMMusic
