#pragma once

#include "BaseMainPage.h"

namespace QMMusic {

class GuitarMarendel;

// The window content of the guitar note-finding page: the promotion bar,
// with the guitar shop's entries once createShop() has run, above the page.
class GuitarMarendelMainPage : public BaseMainPage
{
    Q_OBJECT
public:
    explicit GuitarMarendelMainPage(QWidget* parent = nullptr);
    ~GuitarMarendelMainPage() override;

    void createShop() override;

private:
    GuitarMarendel* findingPage = nullptr;
};

} // namespace QMMusic
