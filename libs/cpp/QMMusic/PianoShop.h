#pragma once

#include "MusicShopBase.h"

namespace QMMusic {

// The piano shop and encyclopedia links.
class PianoShop : public MusicShopBase
{
    Q_OBJECT
public:
    // For the country of the system locale.
    explicit PianoShop(QObject* parent = nullptr);
    // For the country of the given locale.
    PianoShop(const QLocale& locale, QObject* parent);
};

} // namespace QMMusic
