#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The banjo page: its strings' reference tones and its links.
class BanjoTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit BanjoTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    BanjoTuner(const QLocale& locale, QWidget* parent);
};

} // namespace QMMusic
