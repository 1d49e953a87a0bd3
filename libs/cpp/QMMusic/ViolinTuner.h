#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The violin page: its strings' reference tones and its links.
class ViolinTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit ViolinTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    ViolinTuner(const QLocale& locale, QWidget* parent);
};

} // namespace QMMusic
