#include "PromoMainPage.h"

#include "PromoMenuBar.h"

namespace QMWidgets {

PromoMainPage::PromoMainPage(QWidget* parent)
    : QFrame(parent)
    , m_promoMenuBar(new PromoMenuBar)
{
}

PromoMainPage::~PromoMainPage()
{
    // A subclass that never put the bar into its layout leaves it without a
    // parent; it must not outlive the page.
    if (m_promoMenuBar && !m_promoMenuBar->parent())
        delete m_promoMenuBar;
}

PromoMenuBar* PromoMainPage::promoMenuBar() const { return m_promoMenuBar; }

} // namespace QMWidgets
