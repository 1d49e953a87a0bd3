/*
 * Shows the bass note-finding page as window content. The constructor makes the page and has it
 * laid out with the promotion bar; the shop comes later, through createShop().
 */
#include "BassMarendelMainPage.h"

#include "BassMarendel.h"
#include "BassShop.h"
#include "NoteFindingPage.h"

namespace QMMusic {

BassMarendelMainPage::BassMarendelMainPage(QWidget* parent)
    : BaseMainPage(parent)
{
    findingPage = new BassMarendel(nullptr);
    layOutNoteFindingMainPage(this, QStringLiteral("bass"), findingPage);
}

BassMarendelMainPage::~BassMarendelMainPage() = default;

void BassMarendelMainPage::createShop()
{
    setShop(new BassShop(this));
    addShopActions();
}

} // namespace QMMusic
