#include "SampleWarmUp.h"

#include "SampleEngine.h"

#include <QEvent>
#include <QTimer>

namespace QMMultiMedia {

void SampleWarmUp::afterFirstPaint(QObject* window, const QStringList& preload)
{
    if (window)
        new SampleWarmUp(window, preload);
}

SampleWarmUp::SampleWarmUp(QObject* window, const QStringList& preload)
    : QObject(window)
    , m_preload(preload)
{
    window->installEventFilter(this);
}

bool SampleWarmUp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_done) {
        m_done = true;
        watched->removeEventFilter(this);
        // After the paint has reached the screen, not inside it.
        QTimer::singleShot(0, this, [this] {
            SampleEngine::instance()->warmUp(m_preload);
            deleteLater();
        });
    }
    return false;
}

} // namespace QMMultiMedia
