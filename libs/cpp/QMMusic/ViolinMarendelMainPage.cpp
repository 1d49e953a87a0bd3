/*
 * Wraps the violin note-finding page in the common main page layout; the shop is added separately
 * by createShop().
 */
#include "ViolinMarendelMainPage.h"

#include "ViolinMarendel.h"
#include "ViolinShop.h"
#include "NoteFindingPage.h"

namespace QMMusic {

ViolinMarendelMainPage::ViolinMarendelMainPage(QWidget* parent)
    : BaseMainPage(parent)
{
    findingPage = new ViolinMarendel(nullptr);
    layOutNoteFindingMainPage(this, QStringLiteral("violin"), findingPage);
}

ViolinMarendelMainPage::~ViolinMarendelMainPage() = default;

void ViolinMarendelMainPage::createShop()
{
    // The shop is set before its actions are added.
    setShop(new ViolinShop(this));
    addShopActions();
}

} // namespace QMMusic
