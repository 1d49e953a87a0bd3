#pragma once

#include "MusicShopBase.h"

namespace QMMusic {

// The violin shop and encyclopedia links.
class ViolinShop : public MusicShopBase
{
    Q_OBJECT
public:
    // For the country of the system locale.
    explicit ViolinShop(QObject* parent = nullptr);
    // For the country of the given locale.
    ViolinShop(const QLocale& locale, QObject* parent);
};

} // namespace QMMusic
