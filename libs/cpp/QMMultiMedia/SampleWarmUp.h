#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace QMMultiMedia {

// Warms the sample engine in the idle moment after a window's first frame:
// the sound platform is loaded (off the GUI thread where it is a module),
// the output opened, the media back end loaded and the given sounds decoded
// on the engine's thread, so the start-up is not made longer and the first
// press costs what every other press costs.
class SampleWarmUp : public QObject
{
    Q_OBJECT
public:
    // The hook removes itself after the first paint; it is a child of the
    // window.
    static void afterFirstPaint(QObject* window, const QStringList& preload);
    // As above, with the sounds named only then: listing a folder of many
    // hundreds of samples is work the first frame need not wait for.
    static void afterFirstPaint(QObject* window, std::function<QStringList()> preload);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SampleWarmUp(QObject* window, std::function<QStringList()> preload);

    std::function<QStringList()> m_preload;
    bool m_done = false;
};

} // namespace QMMultiMedia
