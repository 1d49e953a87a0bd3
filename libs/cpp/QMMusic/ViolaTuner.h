#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The viola page: its strings' reference tones and its links.
class ViolaTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit ViolaTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    ViolaTuner(const QLocale& locale, QWidget* parent);
};

} // namespace QMMusic
