#pragma once

#include "BaseMainPage.h"

namespace QMMusic {

class UkuleleMarendel;

// The window content of the ukulele note-finding page: the promotion bar,
// with the ukulele shop's entries once createShop() has run, above the page.
class UkuleleMarendelMainPage : public BaseMainPage
{
    Q_OBJECT
public:
    explicit UkuleleMarendelMainPage(QWidget* parent = nullptr);
    ~UkuleleMarendelMainPage() override;

    void createShop() override;

private:
    UkuleleMarendel* findingPage = nullptr;
};

} // namespace QMMusic
