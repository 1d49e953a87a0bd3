#pragma once

#include "MusicShopBase.h"

namespace QMMusic {

// The mandolin shop and encyclopedia links.
class MandolinShop : public MusicShopBase
{
    Q_OBJECT
public:
    // For the country of the system locale.
    explicit MandolinShop(QObject* parent = nullptr);
    // For the country of the given locale.
    MandolinShop(const QLocale& locale, QObject* parent);
};

} // namespace QMMusic
