/*
 * Prepares the strings under the name "MandolinTuner" and then the mandolin links; without a given
 * locale, the system's is used.
 */
#include "MandolinTuner.h"

namespace QMMusic {

MandolinTuner::MandolinTuner(QWidget* parent)
    : MandolinTuner(QLocale::system(), parent)
{
}

MandolinTuner::MandolinTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("MandolinTuner");
    setUpLinks(TunerLinkTable::Mandolin, locale);
}

} // namespace QMMusic
