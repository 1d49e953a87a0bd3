#pragma once

#include <QFrame>
#include <QPointer>

#include "PromoMenuBar.h"

namespace QMWidgets {

// A plain frame that owns a promotion bar; whoever derives from it places
// the bar in its layout.
class PromoMainPage : public QFrame
{
    Q_OBJECT
public:
    explicit PromoMainPage(QWidget* parent = nullptr);
    ~PromoMainPage() override;

    PromoMenuBar* promoMenuBar() const;

private:
    // Guarded: once in a layout, the bar may go with another parent first.
    QPointer<PromoMenuBar> m_promoMenuBar;
};

} // namespace QMWidgets
