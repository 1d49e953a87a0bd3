#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The cello page: its strings' reference tones and its links.
class CelloTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit CelloTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    CelloTuner(const QLocale& locale, QWidget* parent);
};

} // namespace QMMusic
