/*
 * Sets up the common tuner page with the ukulele's strings and its links for a locale.
 */
#include "UkuleleTuner.h"

namespace QMMusic {

UkuleleTuner::UkuleleTuner(QWidget* parent)
    : UkuleleTuner(QLocale::system(), parent)
{
}

UkuleleTuner::UkuleleTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("UkuleleTuner");
    setUpLinks(TunerLinkTable::Ukulele, locale);
}

} // namespace QMMusic
