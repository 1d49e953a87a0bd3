#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The ukulele page: its strings' reference tones and its links.
class UkuleleTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit UkuleleTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    UkuleleTuner(const QLocale& locale, QWidget* parent);
};

} // namespace QMMusic
