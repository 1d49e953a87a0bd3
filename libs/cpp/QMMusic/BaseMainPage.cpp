/*
 * Gives an instrument page its promotion bar and turns the links of its shop into menu actions. A
 * deriving page sets its shop and then adds the actions; a triggered action runs its slot, which
 * passes the matching link getter to openLink(). The shop is looked up at that moment, not when
 * the action is made.
 */
#include "BaseMainPage.h"

#include "MusicShopBase.h"

#include <QMWidgets/LazyIconEngine.h>

#include <QAction>
#include <QDesktopServices>
#include <QIcon>
#include <QPixmap>
#include <QUrl>

namespace QMMusic {

// The bar starts without a parent, so this class owns it until a layout gives it one.
BaseMainPage::BaseMainPage(QWidget* parent)
    : QFrame(parent)
    , m_promoMenuBar(new QMWidgets::PromoMenuBar)
{
}

BaseMainPage::~BaseMainPage()
{
    // A page that never put the bar into its layout must not leak it.
    if (m_promoMenuBar && !m_promoMenuBar->parent())
        delete m_promoMenuBar;
}

QMWidgets::PromoMenuBar* BaseMainPage::promoMenuBar() const { return m_promoMenuBar; }
MusicShopBase* BaseMainPage::shop() const { return m_shop; }
void BaseMainPage::setShop(MusicShopBase* shop) { m_shop = shop; }

void BaseMainPage::addShopActions()
{
    struct Entry
    {
        const char* icon;
        const char* text;
        void (BaseMainPage::*slot)();
    };
    // QT_TR_NOOP marks the texts for translation; tr() below translates them when the actions are
    // made.
    static const Entry entries[] = {
        { ":/musthave.png", QT_TR_NOOP("Must Have"), &BaseMainPage::slotMustHave },
        { ":/nicetohave.png", QT_TR_NOOP("Nice to Have"), &BaseMainPage::slotNiceToHave },
        { ":/read.png", QT_TR_NOOP("Read"), &BaseMainPage::slotRead },
        { ":/ohr.png", QT_TR_NOOP("Hear"), &BaseMainPage::slotHear },
        { ":/eye.png", QT_TR_NOOP("See"), &BaseMainPage::slotSee },
        { ":/wikipedia.png", QT_TR_NOOP("Wikipedia"), &BaseMainPage::slotWikipedia },
    };

    // Null once the bar has been deleted along with its parent.
    QMWidgets::PromoMenuBar* bar = m_promoMenuBar;
    if (!bar)
        return;
    bar->addSeparator();
    for (const Entry& entry : entries) {
        // Sets the encyclopedia entry apart from the five before it.
        if (entry.slot == &BaseMainPage::slotWikipedia)
            bar->addSeparator();
        auto* action = new QAction(QMWidgets::LazyIconEngine::icon(QString::fromLatin1(entry.icon)), tr(entry.text), this);
        connect(action, &QAction::triggered, this, entry.slot);
        bar->addAction(action);
    }
}

// Takes the link as a pointer to a getter, so the null check and the opening are written once for
// all six slots.
void BaseMainPage::openLink(QString (MusicShopBase::*link)() const)
{
    if (!m_shop)
        return;
    QDesktopServices::openUrl(QUrl((m_shop->*link)(), QUrl::TolerantMode));
}

void BaseMainPage::slotMustHave() { openLink(&MusicShopBase::mustHaveLink); }
void BaseMainPage::slotNiceToHave() { openLink(&MusicShopBase::niceToHaveLink); }
void BaseMainPage::slotRead() { openLink(&MusicShopBase::readLink); }
void BaseMainPage::slotHear() { openLink(&MusicShopBase::hearLink); }
void BaseMainPage::slotSee() { openLink(&MusicShopBase::seeLink); }
void BaseMainPage::slotWikipedia() { openLink(&MusicShopBase::wikipediaLink); }

} // namespace QMMusic
