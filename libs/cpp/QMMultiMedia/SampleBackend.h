#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

namespace QMMultiMedia {

// One way to a sound device, through one library. Once started, the device
// asks for the mixer's frames from a thread of its own whenever it wants
// more, so the device's clock drives the mixer; SampleOutput keeps an eye on
// it and turns to the next way when it fails.
class SampleBackend
{
public:
    // Fills out with frames 16-bit stereo frames at SoundSample::kRate;
    // returns how many frames of silence rendered just before them the
    // device may drop instead of playing (SampleMixer::render()).
    using Render = std::function<qint64(qint16* out, int frames)>;

    virtual ~SampleBackend() = default;

    // The library or server it plays through, for messages.
    virtual QString name() const = 0;
    // Opens the device and starts asking for frames; false, with the
    // reason, when it cannot.
    virtual bool start(const Render& render, QString* why) = 0;
    // Ends the asking: render is not called once it returns.
    virtual void stop() = 0;
    // While nothing sounds the device may rest (it asks for nothing); woken,
    // it plays the mixer's next frames as soon as it can.
    virtual void setResting(bool resting) = 0;
    // A sound that may cut into the silence the device holds waits in the
    // mixer: a device that asks for frames only now and then may render
    // them at once.
    virtual void soundWaiting() {}
    // Empty while the device works; why, once it has gone (server stopped,
    // card unplugged). Read from any thread.
    virtual QString failure() const = 0;

    // Asks, from the thread that renders, that it run before ordinary work:
    // a few milliseconds late, the device plays a gap. Where the system
    // does not allow it (an ordinary user without a real-time grant) the
    // thread stays as it is.
    static void preferRenderingThread();

    // Gaps the devices of the process have reported playing (a sound server
    // that ran dry): what a recording of the output must allow for.
    static int reportedGaps() { return gapCounter().load(); }

protected:
    static std::atomic<int>& gapCounter();
};

} // namespace QMMultiMedia
