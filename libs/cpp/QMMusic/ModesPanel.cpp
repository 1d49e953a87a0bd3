/*
 * Fills the "More" menu with two kinds of web link that both end in slotCallUrl(). The shop
 * entries each have a slot that reads a member when chosen, while entries added by a page carry an
 * address fixed when they are added, which the signal mapper looks up by action. Entries appear in
 * the order of the calls, so a page adds its own before it calls addShopActions().
 */
#include "ModesPanel.h"

#include <QMWidgets/LazyIconEngine.h>
#include <QMWidgets/PromoMenuBar.h>

#include <QAction>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QSignalMapper>
#include <QUrl>

namespace QMMusic {

ModesPanel::ModesPanel(QWidget* parent)
    : TunersCommonPanel(parent)
{
    setObjectName("ModesPanel");
    m_linkMapper = new QSignalMapper(this);
    connect(m_linkMapper, SIGNAL(mappedString(const QString&)), this, SLOT(slotCallUrl(const QString&)));

    m_modesButton = new QPushButton(tr("Modes"));
    m_moreButton = new QPushButton(tr("More"));
    // The pitch, repeat and app buttons are not made here; they must exist once the base
    // constructor has run.
    for (QPushButton* button : {m_pitchButton, m_repeatButton, m_modesButton, m_moreButton, m_appButton})
        button->setMinimumHeight(32);
    for (QPushButton* button : {m_modesButton, m_moreButton}) {
        button->setFlat(true);
        button->setObjectName("PanelButton");
    }
    // Hidden explicitly, so showing the panel does not bring it up; it has to be shown itself
    // through modesButton().
    m_modesButton->hide();
    m_moreMenu = new QMenu(m_moreButton);
    m_moreButton->setMenu(m_moreMenu);
    keepInWindow(m_moreMenu);
    m_layout->addWidget(m_modesButton);
    m_layout->addWidget(m_moreButton);
}

QPushButton* ModesPanel::modesButton() const { return m_modesButton; }

// The setters only store the address; the menu needs no rebuilding.
void ModesPanel::setMustHaveUrl(const QString& url) { m_mustHaveUrl = url; }
void ModesPanel::setNiceToHaveUrl(const QString& url) { m_niceToHaveUrl = url; }
void ModesPanel::setReadUrl(const QString& url) { m_readUrl = url; }
void ModesPanel::setHearUrl(const QString& url) { m_hearUrl = url; }
void ModesPanel::setSeeUrl(const QString& url) { m_seeUrl = url; }
void ModesPanel::setWikipediaUrl(const QString& url) { m_wikipediaUrl = url; }

// Each call appends the whole group again, so it belongs once in a panel's setup.
void ModesPanel::addShopActions()
{
    // The entries read the links when chosen, so a link set later counts.
    // Their icons are read when the menu first opens.
    using QMWidgets::LazyIconEngine;
    m_moreMenu->addAction(LazyIconEngine::icon(":/musthave.png"), tr("Must Have"), this, SLOT(slotMustHave()));
    m_moreMenu->addAction(LazyIconEngine::icon(":/nicetohave.png"), tr("Nice to Have"), this, SLOT(slotNiceToHave()));
    m_moreMenu->addAction(LazyIconEngine::icon(":/read.png"), tr("Read"), this, SLOT(slotRead()));
    m_moreMenu->addAction(LazyIconEngine::icon(":/ohr.png"), tr("Hear"), this, SLOT(slotHear()));
    m_moreMenu->addAction(LazyIconEngine::icon(":/eye.png"), tr("See"), this, SLOT(slotSee()));
    m_moreMenu->addSeparator();
    m_moreMenu->addAction(LazyIconEngine::icon(":/wikipedia.png"), tr("Wikipedia"), this, SLOT(slotWikipedia()));
}

void ModesPanel::addLinkAction(const QPixmap& icon, const QString& title, const QString& url)
{
    // The panel owns the action, so the entry lives as long as the panel does.
    auto* action = new QAction(QIcon(icon), title, this);
    // map() finds the address by the object that sent the signal, so the action has to be
    // connected directly and be the same object given to setMapping().
    connect(action, SIGNAL(triggered()), m_linkMapper, SLOT(map()));
    m_linkMapper->setMapping(action, url);
    m_moreMenu->addAction(action);
}

void ModesPanel::addStoreAppAction(const QPixmap& icon, const QString& title, const QString& name,
                                   const QString& id)
{
    // The link is made now, not when the entry is chosen.
    addLinkAction(icon, title, QMWidgets::PromoMenuBar::storeAppLink(name, id));
}

void ModesPanel::addMoreSeparator() { m_moreMenu->addSeparator(); }

void ModesPanel::addMoreAction(QAction* action) { m_moreMenu->addAction(action); }

void ModesPanel::slotMustHave() { slotCallUrl(m_mustHaveUrl); }
void ModesPanel::slotNiceToHave() { slotCallUrl(m_niceToHaveUrl); }
void ModesPanel::slotRead() { slotCallUrl(m_readUrl); }
void ModesPanel::slotHear() { slotCallUrl(m_hearUrl); }
void ModesPanel::slotSee() { slotCallUrl(m_seeUrl); }
void ModesPanel::slotWikipedia() { slotCallUrl(m_wikipediaUrl); }

void ModesPanel::slotCallUrl(QString url)
{
    // An empty link is no valid address; nothing opens.
    const QUrl link(url, QUrl::TolerantMode);
    // The result of openUrl() is not looked at, so a link the system cannot open passes without a
    // message.
    if (link.isValid() && !link.isEmpty())
        QDesktopServices::openUrl(link);
}

} // namespace QMMusic
