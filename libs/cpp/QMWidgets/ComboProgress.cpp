/*
 * Shows either a running job (bar and stop button) or its outcome (a label) in the same place.
 * Progress reports and stop clicks both switch the view through setFinished, the one place that
 * changes which children are visible. A stop click only raises a flag and emits no signal, so the
 * code doing the work has to poll isStopped() and end itself.
 */
#include "ComboProgress.h"

#include "Styling.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace QMWidgets {

ComboProgress::ComboProgress(QWidget* parent)
    : QWidget(parent)
    , progressBar(new QProgressBar)
    , stopButton(new QPushButton)
    , m_label(new QLabel)
{
    setNameAndToolTip(stopButton, "ComboProgressStop", tr("Stop"));
    stopButton->setFixedSize(20, 20);
    stopButton->setFlat(true);
    connect(stopButton, &QPushButton::clicked, this, &ComboProgress::slotStopPressed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(progressBar);
    layout->addWidget(stopButton);
    layout->addWidget(m_label);
    setFinished(true);
}

bool ComboProgress::isStopped() const
{
    return stopped;
}

int ComboProgress::value() const
{
    return progressBar->value();
}

QLabel* ComboProgress::label() const
{
    return m_label;
}

void ComboProgress::setFinished(bool finished)
{
    m_label->setVisible(finished);
    progressBar->setVisible(!finished);
    stopButton->setVisible(!finished);
}

void ComboProgress::slotSetProgress(int percent)
{
    // Returning here leaves the bar and the stop flag alone: after reports of 40 and 100, value()
    // is still 40, and a run already stopped still counts as stopped.
    if (percent >= 100) {
        setFinished(true);
        return;
    }
    if (m_label->isVisible())
        setFinished(false);
    stopped = false;
    progressBar->setValue(percent);
}

void ComboProgress::slotStopPressed()
{
    stopped = true;
    if (!m_label->isVisible())
        setFinished(true);
}

} // namespace QMWidgets
