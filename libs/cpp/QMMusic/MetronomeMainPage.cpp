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

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program linking the music library without the metronome links
// none of the sample engine beneath it.
#include "moc_MetronomeMainPage.cpp"
