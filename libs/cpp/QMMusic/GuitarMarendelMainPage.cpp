/*
 * Puts a guitar note-finding page into the shared main-page layout; the guitar shop is attached
 * only when createShop() is called.
 */
#include "GuitarMarendelMainPage.h"

#include "GuitarMarendel.h"
#include "GuitarShop.h"
#include "NoteFindingPage.h"

namespace QMMusic {

GuitarMarendelMainPage::GuitarMarendelMainPage(QWidget* parent)
    : BaseMainPage(parent)
{
    findingPage = new GuitarMarendel(nullptr);
    layOutNoteFindingMainPage(this, QStringLiteral("guitar"), findingPage);
}

GuitarMarendelMainPage::~GuitarMarendelMainPage() = default;

void GuitarMarendelMainPage::createShop()
{
    // The shop is set before its actions are added, since addShopActions() is not handed one.
    setShop(new GuitarShop(this));
    addShopActions();
}

} // namespace QMMusic
