#pragma once

#include <QFrame>

namespace QMMusic {

// The tuners window's instrument chooser: the common panel on top and a grid
// of eleven picture buttons, one per instrument, each with its caption
// below. A click on a button emits that instrument's signal; the panel's
// Repeat is passed on for every page.
class TunersExplorer : public QFrame
{
    Q_OBJECT
public:
    explicit TunersExplorer(QWidget* parent = nullptr);

signals:
    void showViolin();
    void showViola();
    void showCello();
    void showDoubleBass();
    void showGuitar();
    void showBassGuitar();
    void showUkulele();
    void showBanjo();
    void showMandolin();
    void showBalalaika();
    void showDombra();
    void repeatModeChangedTo(bool on);
};

} // namespace QMMusic
