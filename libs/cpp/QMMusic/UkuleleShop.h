#pragma once

#include "MusicShopBase.h"

namespace QMMusic {

// The ukulele shop and encyclopedia links.
class UkuleleShop : public MusicShopBase
{
    Q_OBJECT
public:
    // For the country of the system locale.
    explicit UkuleleShop(QObject* parent = nullptr);
    // For the country of the given locale.
    UkuleleShop(const QLocale& locale, QObject* parent);
};

} // namespace QMMusic
