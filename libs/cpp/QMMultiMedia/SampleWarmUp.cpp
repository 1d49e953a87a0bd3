#include "SampleWarmUp.h"

#include "SoundPlatform.h"

#include <QEvent>
#include <QTimer>

namespace QMMultiMedia {

void SampleWarmUp::afterFirstPaint(QObject* window, const QStringList& preload)
{
    afterFirstPaint(window, [preload] { return preload; });
}

void SampleWarmUp::afterFirstPaint(QObject* window, std::function<QStringList()> preload)
{
    if (window && preload)
        new SampleWarmUp(window, std::move(preload));
}

SampleWarmUp::SampleWarmUp(QObject* window, std::function<QStringList()> preload)
    : QObject(window)
    , m_preload(std::move(preload))
{
    window->installEventFilter(this);
}

bool SampleWarmUp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_done) {
        m_done = true;
        watched->removeEventFilter(this);
        // After the paint has reached the screen, not inside it: loading
        // the sound module starts a thread of its own, which would otherwise
        // compete with the first frame for a processor. A module still to be
        // loaded is loaded off this thread first.
        QTimer::singleShot(0, this, [this] {
            SoundPlatform::whenReady(this, [this](SoundPlatform* platform) {
                if (platform)
                    platform->warmUp(m_preload());
                deleteLater();
            });
        });
    }
    return false;
}

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_SampleWarmUp.cpp"
