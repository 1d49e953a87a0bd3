#pragma once

#include <QFrame>
#include <QPointer>

#include <QMWidgets/PromoMenuBar.h>

#include "MusicShopBase.h"

namespace QMMusic {

// The base of every instrument page: it owns the page's promotion bar, which
// the deriving page puts at the top of its layout, and the instrument's shop,
// whose links become entries of the bar's "More" menu.
class BaseMainPage : public QFrame
{
    Q_OBJECT
public:
    explicit BaseMainPage(QWidget* parent = nullptr);
    ~BaseMainPage() override;

    QMWidgets::PromoMenuBar* promoMenuBar() const;
    MusicShopBase* shop() const;

    // Each page makes its instrument's shop with itself as parent, hands it
    // to setShop() and finishes with addShopActions(). Called once by whoever
    // shows the page, after its own "More" entries, so the shop entries follow.
    virtual void createShop() = 0;

protected:
    void setShop(MusicShopBase* shop);
    // Appends the shop entries to the "More" menu; every call adds a full set.
    void addShopActions();

protected slots:
    // Each opens its link of the shop in the desktop browser; nothing happens
    // while the page has no shop.
    void slotMustHave();
    void slotNiceToHave();
    void slotRead();
    void slotHear();
    void slotSee();
    void slotWikipedia();

private:
    void openLink(QString (MusicShopBase::*link)() const);

    // Guarded: once in the page's layout, the bar goes with the page.
    QPointer<QMWidgets::PromoMenuBar> m_promoMenuBar;
    QPointer<MusicShopBase> m_shop;
};

} // namespace QMMusic
