#pragma once

#include "BaseMainPage.h"

namespace QMMusic {

class BassMarendel;

// The window content of the bass note-finding page: the promotion bar,
// with the bass shop's entries once createShop() has run, above the page.
class BassMarendelMainPage : public BaseMainPage
{
    Q_OBJECT
public:
    explicit BassMarendelMainPage(QWidget* parent = nullptr);
    ~BassMarendelMainPage() override;

    void createShop() override;

private:
    BassMarendel* findingPage = nullptr;
};

} // namespace QMMusic
