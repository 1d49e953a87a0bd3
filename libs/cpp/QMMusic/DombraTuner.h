#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The dombra page: its strings' reference tones and its links.
class DombraTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit DombraTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    DombraTuner(const QLocale& locale, QWidget* parent);
};

} // namespace QMMusic
