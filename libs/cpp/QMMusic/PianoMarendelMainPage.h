#pragma once

#include "BaseMainPage.h"

namespace QMMusic {

class PianoMarendel;

// The window content of the piano note-finding page: the promotion bar,
// with the piano shop's entries once createShop() has run, above the page.
class PianoMarendelMainPage : public BaseMainPage
{
    Q_OBJECT
public:
    explicit PianoMarendelMainPage(QWidget* parent = nullptr);
    ~PianoMarendelMainPage() override;

    void createShop() override;

private:
    PianoMarendel* findingPage = nullptr;
};

} // namespace QMMusic
