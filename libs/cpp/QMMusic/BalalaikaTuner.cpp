/*
 * Sets up the balalaika tuner's strings and links, with the system locale unless one is given.
 */
#include "BalalaikaTuner.h"

namespace QMMusic {

BalalaikaTuner::BalalaikaTuner(QWidget* parent)
    : BalalaikaTuner(QLocale::system(), parent)
{
}

BalalaikaTuner::BalalaikaTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("BalalaikaTuner");
    setUpLinks(TunerLinkTable::Balalaika, locale);
}

} // namespace QMMusic
