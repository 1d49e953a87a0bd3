/*
 * Builds the cello page by having the shared tuner base install its strings, then its country's
 * links.
 */
#include "CelloTuner.h"

namespace QMMusic {

CelloTuner::CelloTuner(QWidget* parent)
    : CelloTuner(QLocale::system(), parent)
{
}

CelloTuner::CelloTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("CelloTuner");
    setUpLinks(TunerLinkTable::Cello, locale);
}

} // namespace QMMusic
