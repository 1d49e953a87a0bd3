/*
 * Builds the dombra tuner page: a string-set name and a link table configure the shared base page.
 */
#include "DombraTuner.h"

namespace QMMusic {

DombraTuner::DombraTuner(QWidget* parent)
    : DombraTuner(QLocale::system(), parent)
{
}

DombraTuner::DombraTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("DombraTuner");
    setUpLinks(TunerLinkTable::Dombra, locale);
}

} // namespace QMMusic
