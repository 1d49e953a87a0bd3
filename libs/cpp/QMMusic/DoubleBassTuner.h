#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The double bass page: its strings' reference tones and its links.
class DoubleBassTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit DoubleBassTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    DoubleBassTuner(const QLocale& locale, QWidget* parent);
};

} // namespace QMMusic
