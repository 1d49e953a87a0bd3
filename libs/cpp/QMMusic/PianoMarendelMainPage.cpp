/*
 * Lays out a new PianoMarendel as the page's content; the shop comes separately, when createShop
 * runs, and is set before its actions are added.
 */
#include "PianoMarendelMainPage.h"

#include "PianoMarendel.h"
#include "PianoShop.h"
#include "NoteFindingPage.h"

namespace QMMusic {

PianoMarendelMainPage::PianoMarendelMainPage(QWidget* parent)
    : BaseMainPage(parent)
{
    findingPage = new PianoMarendel(nullptr);
    layOutNoteFindingMainPage(this, QStringLiteral("piano"), findingPage);
}

PianoMarendelMainPage::~PianoMarendelMainPage() = default;

void PianoMarendelMainPage::createShop()
{
    setShop(new PianoShop(this));
    addShopActions();
}

} // namespace QMMusic
