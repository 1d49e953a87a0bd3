#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The mandolin page: its strings' reference tones and its links.
class MandolinTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit MandolinTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    MandolinTuner(const QLocale& locale, QWidget* parent);
};

} // namespace QMMusic
