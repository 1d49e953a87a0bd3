#pragma once

#include "BaseMainPage.h"

namespace QMMusic {

class ViolinMarendel;

// The window content of the violin note-finding page: the promotion bar,
// with the violin shop's entries once createShop() has run, above the page.
class ViolinMarendelMainPage : public BaseMainPage
{
    Q_OBJECT
public:
    explicit ViolinMarendelMainPage(QWidget* parent = nullptr);
    ~ViolinMarendelMainPage() override;

    void createShop() override;

private:
    ViolinMarendel* findingPage = nullptr;
};

} // namespace QMMusic
