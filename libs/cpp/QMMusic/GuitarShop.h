#pragma once

#include "MusicShopBase.h"

namespace QMMusic {

// The guitar shop and encyclopedia links.
class GuitarShop : public MusicShopBase
{
    Q_OBJECT
public:
    // For the country of the system locale.
    explicit GuitarShop(QObject* parent = nullptr);
    // For the country of the given locale.
    GuitarShop(const QLocale& locale, QObject* parent);
};

} // namespace QMMusic
