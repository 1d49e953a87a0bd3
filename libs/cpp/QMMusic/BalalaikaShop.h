#pragma once

#include "MusicShopBase.h"

namespace QMMusic {

// The balalaika shop and encyclopedia links.
class BalalaikaShop : public MusicShopBase
{
    Q_OBJECT
public:
    // For the country of the system locale.
    explicit BalalaikaShop(QObject* parent = nullptr);
    // For the country of the given locale.
    BalalaikaShop(const QLocale& locale, QObject* parent);
};

} // namespace QMMusic
