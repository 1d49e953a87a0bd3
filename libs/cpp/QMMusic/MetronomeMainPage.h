#pragma once

#include <QFrame>

namespace QMWidgets {
class PromoMenuBar;
}

namespace QMMusic {

class Metronome;

// The metronome page: the promotion bar above the metronome.
class MetronomeMainPage : public QFrame
{
    Q_OBJECT
public:
    explicit MetronomeMainPage(QWidget* parent);

    // For a host that fills the bar's menus.
    QMWidgets::PromoMenuBar* promoMenuBar() const { return m_promoMenuBar; }

private:
    QMWidgets::PromoMenuBar* m_promoMenuBar;
    Metronome* m_metronome;
};

} // namespace QMMusic
