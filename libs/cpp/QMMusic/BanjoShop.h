#pragma once

#include "MusicShopBase.h"

namespace QMMusic {

// The banjo shop and encyclopedia links.
class BanjoShop : public MusicShopBase
{
    Q_OBJECT
public:
    // For the country of the system locale.
    explicit BanjoShop(QObject* parent = nullptr);
    // For the country of the given locale.
    BanjoShop(const QLocale& locale, QObject* parent);
};

} // namespace QMMusic
