#pragma once

#include "MusicShopBase.h"

namespace QMMusic {

// The bass guitar shop and encyclopedia links.
class BassShop : public MusicShopBase
{
    Q_OBJECT
public:
    // For the country of the system locale.
    explicit BassShop(QObject* parent = nullptr);
    // For the country of the given locale.
    BassShop(const QLocale& locale, QObject* parent);
};

} // namespace QMMusic
