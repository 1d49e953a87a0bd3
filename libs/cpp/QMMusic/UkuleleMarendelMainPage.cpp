/*
 * Wraps the ukulele note-finding page in the common main page layout; the shop is added separately
 * by createShop().
 */
#include "UkuleleMarendelMainPage.h"

#include "UkuleleMarendel.h"
#include "UkuleleShop.h"
#include "NoteFindingPage.h"

namespace QMMusic {

UkuleleMarendelMainPage::UkuleleMarendelMainPage(QWidget* parent)
    : BaseMainPage(parent)
{
    findingPage = new UkuleleMarendel(nullptr);
    layOutNoteFindingMainPage(this, QStringLiteral("ukulele"), findingPage);
}

UkuleleMarendelMainPage::~UkuleleMarendelMainPage() = default;

void UkuleleMarendelMainPage::createShop()
{
    // The shop is set before its actions are added.
    setShop(new UkuleleShop(this));
    addShopActions();
}

} // namespace QMMusic
