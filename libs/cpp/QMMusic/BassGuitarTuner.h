#pragma once

#include "TunerBasePage.h"

#include <QLocale>

namespace QMMusic {

// The bass guitar page: its strings' reference tones and its links.
class BassGuitarTuner : public TunerBasePage
{
    Q_OBJECT
public:
    // Links for the country of the system locale.
    explicit BassGuitarTuner(QWidget* parent = nullptr);
    // Links for the country of the given locale.
    BassGuitarTuner(const QLocale& locale, QWidget* parent);

private slots:
    void slot5Strings();
    void slot4Strings();
};

} // namespace QMMusic
