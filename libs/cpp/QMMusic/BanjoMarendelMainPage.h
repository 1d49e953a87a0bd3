#pragma once

#include "BaseMainPage.h"

namespace QMMusic {

class BanjoMarendel;

// The window content of the banjo note-finding page: the promotion bar,
// with the banjo shop's entries once createShop() has run, above the page.
class BanjoMarendelMainPage : public BaseMainPage
{
    Q_OBJECT
public:
    explicit BanjoMarendelMainPage(QWidget* parent = nullptr);
    ~BanjoMarendelMainPage() override;

    void createShop() override;

private:
    BanjoMarendel* findingPage = nullptr;
};

} // namespace QMMusic
