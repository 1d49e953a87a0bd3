#include "MetronomeBeats.h"

#include <QBoxLayout>
#include <QLabel>

namespace QMMusic {

MetronomeBeats::MetronomeBeats(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("MetronomeBeats"));
    setFixedHeight(60);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(7);
    for (int i = 0; i < kMaxBeats; ++i) {
        auto* beat = new QLabel;
        beat->setObjectName(QStringLiteral("Beat"));
        beat->setFixedSize(50, 50);
        beat->setEnabled(false);
        beat->setAlignment(Qt::AlignCenter);
        m_beats.append(beat);
        layout->addWidget(beat);
    }
    layout->addStretch(1);
}

// The labels belong to the frame; only the list of them goes here.
MetronomeBeats::~MetronomeBeats() = default;

void MetronomeBeats::slotSetBeats(int n)
{
    // A negative count would index before the first light.
    if (n < 0 || n > m_beats.size())
        return;
    m_shown = n;
    for (int i = 0; i < m_beats.size(); ++i)
        m_beats[i]->setVisible(i < n);
}

void MetronomeBeats::setCurrentBeat(int i)
{
    if (i < 0 || i >= m_beats.size())
        return;
    for (QLabel* beat : qAsConst(m_beats))
        beat->setEnabled(false);
    m_beats[i]->setEnabled(true);
}

} // namespace QMMusic
