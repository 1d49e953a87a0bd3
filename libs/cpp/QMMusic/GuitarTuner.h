#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The guitar page: its strings' reference tones and its links.
class GuitarTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit GuitarTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    GuitarTuner(const QLocale& locale, QWidget* parent);
};

} // namespace QMMusic
