/*
 * Wraps the mandolin note-finding page in the shared main-page layout; the page has no mandolin
 * shop until createShop() runs.
 */
#include "MandolinMarendelMainPage.h"

#include "MandolinMarendel.h"
#include "MandolinShop.h"
#include "NoteFindingPage.h"

namespace QMMusic {

MandolinMarendelMainPage::MandolinMarendelMainPage(QWidget* parent)
    : BaseMainPage(parent)
{
    findingPage = new MandolinMarendel(nullptr);
    layOutNoteFindingMainPage(this, QStringLiteral("mandolin"), findingPage);
}

MandolinMarendelMainPage::~MandolinMarendelMainPage() = default;

void MandolinMarendelMainPage::createShop()
{
    // Giving the shop this page as parent ties its lifetime to the page's.
    setShop(new MandolinShop(this));
    addShopActions();
}

} // namespace QMMusic
