#pragma once

#include "BaseMainPage.h"

namespace QMMusic {

class BalalaikaMarendel;

// The window content of the balalaika note-finding page: the promotion bar,
// with the balalaika shop's entries once createShop() has run, above the page.
class BalalaikaMarendelMainPage : public BaseMainPage
{
    Q_OBJECT
public:
    explicit BalalaikaMarendelMainPage(QWidget* parent = nullptr);
    ~BalalaikaMarendelMainPage() override;

    void createShop() override;

private:
    BalalaikaMarendel* findingPage = nullptr;
};

} // namespace QMMusic
