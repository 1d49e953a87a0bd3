/*
 * Puts the balalaika's note-finding frame into a main page.
 */
#include "BalalaikaMarendelMainPage.h"

#include "BalalaikaMarendel.h"
#include "BalalaikaShop.h"
#include "NoteFindingPage.h"

namespace QMMusic {

BalalaikaMarendelMainPage::BalalaikaMarendelMainPage(QWidget* parent)
    : BaseMainPage(parent)
{
    // Created without a parent and handed to the layout helper.
    findingPage = new BalalaikaMarendel(nullptr);
    layOutNoteFindingMainPage(this, QStringLiteral("balalaika"), findingPage);
}

BalalaikaMarendelMainPage::~BalalaikaMarendelMainPage() = default;

void BalalaikaMarendelMainPage::createShop()
{
    // The shop is set before its actions are added.
    setShop(new BalalaikaShop(this));
    addShopActions();
}

} // namespace QMMusic
