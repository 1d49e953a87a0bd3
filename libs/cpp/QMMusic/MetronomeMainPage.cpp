#include "MetronomeMainPage.h"

#include "Metronome.h"

#include <QMWidgets/PromoMenuBar.h>

#include <QBoxLayout>

namespace QMMusic {

MetronomeMainPage::MetronomeMainPage(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("MetronomeMainPage"));
    setMinimumSize(200, 200);
    m_promoMenuBar = new QMWidgets::PromoMenuBar(nullptr);
    m_metronome = new Metronome(nullptr);
    m_promoMenuBar->hideRateButton();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_promoMenuBar);
    layout->addWidget(m_metronome);
}

} // namespace QMMusic
