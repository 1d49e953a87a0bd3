#include "BassGuitarTuner.h"

#include "ModesPanel.h"
#include "TuneButton.h"

#include <QMenu>
#include <QPushButton>

namespace QMMusic {

BassGuitarTuner::BassGuitarTuner(QWidget* parent)
    : BassGuitarTuner(QLocale::system(), parent)
{
}

BassGuitarTuner::BassGuitarTuner(const QLocale& locale, QWidget* parent)
    : TunerBasePage(parent)
{
    setUpStrings("BassGuitarTuner");
    // Four strings at first; the low B is mapped already and sounds as soon
    // as the Modes menu shows it.
    button(0)->hide();
    QPushButton* modes = modesPanel()->modesButton();
    modes->show();
    auto* menu = new QMenu(modes);
    menu->addAction(tr("5 Strings"), this, SLOT(slot5Strings()));
    menu->addAction(tr("4 Strings"), this, SLOT(slot4Strings()));
    modes->setMenu(menu);
    TunersCommonPanel::keepInWindow(menu);

    setUpLinks(TunerLinkTable::BassGuitar, locale);
}

void BassGuitarTuner::slot5Strings() { button(0)->show(); }

void BassGuitarTuner::slot4Strings() { button(0)->hide(); }

} // namespace QMMusic
