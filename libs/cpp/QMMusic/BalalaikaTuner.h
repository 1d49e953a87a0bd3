#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The balalaika page: its strings' reference tones and its links.
class BalalaikaTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit BalalaikaTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    BalalaikaTuner(const QLocale& locale, QWidget* parent);
};

} // namespace QMMusic
