#pragma once

#include "BaseMainPage.h"

namespace QMMusic {

class MandolinMarendel;

// The window content of the mandolin note-finding page: the promotion bar,
// with the mandolin shop's entries once createShop() has run, above the page.
class MandolinMarendelMainPage : public BaseMainPage
{
    Q_OBJECT
public:
    explicit MandolinMarendelMainPage(QWidget* parent = nullptr);
    ~MandolinMarendelMainPage() override;

    void createShop() override;

private:
    MandolinMarendel* findingPage = nullptr;
};

} // namespace QMMusic
