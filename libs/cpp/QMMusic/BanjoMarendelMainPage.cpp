/*
 * Shows the banjo note-finding page as window content. The constructor makes the page and has it
 * laid out with the promotion bar; the shop comes later, through createShop().
 */
#include "BanjoMarendelMainPage.h"

#include "BanjoMarendel.h"
#include "BanjoShop.h"
#include "NoteFindingPage.h"

namespace QMMusic {

BanjoMarendelMainPage::BanjoMarendelMainPage(QWidget* parent)
    : BaseMainPage(parent)
{
    findingPage = new BanjoMarendel(nullptr);
    layOutNoteFindingMainPage(this, QStringLiteral("banjo"), findingPage);
}

BanjoMarendelMainPage::~BanjoMarendelMainPage() = default;

void BanjoMarendelMainPage::createShop()
{
    setShop(new BanjoShop(this));
    addShopActions();
}

} // namespace QMMusic
