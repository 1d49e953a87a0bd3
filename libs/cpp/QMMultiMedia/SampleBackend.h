#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>

namespace QMMultiMedia {

// One way to a sound device, through one library. Once started, the device
// asks for the mixer's frames from a thread of its own whenever it wants
// more, so the device's clock drives the mixer; SampleOutput keeps an eye on
// it and turns to another way while it is away.
class SampleBackend
{
public:
    // What a device renders from: the mixer, as the output hands it over.
    class Source
    {
    public:
        // Renders the next frames (16-bit stereo at SoundSample::kRate),
        // from writeFrame() on.
        virtual void render(qint16* out, int frames) = 0;
        // The mixer frame the next render begins at.
        virtual qint64 writeFrame() const = 0;
        // A sound waits to be placed, as soon as possible or on frames the
        // device may already hold (SampleMixer::cutInWaiting()).
        virtual bool cutInWaiting() const = 0;
        // earliest: the first frame the device can still change. The frame
        // to write from next (writeFrame() when there is nothing to rewrite).
        virtual qint64 rewindFor(qint64 earliest) = 0;
        // Where the device is playing: the mixer frame heard at the
        // monotonic time clockNs, as the device last measured it. fresh:
        // the first report of a timing that begins anew (a stream started,
        // moved to another sink, resumed), to be taken at its word rather
        // than joined to the reports before it.
        virtual void playingAt(qint64 frame, qint64 clockNs, bool fresh) = 0;

    protected:
        ~Source() = default;
    };

    enum class State {
        Opening, // not yet playing: connecting, or waiting to be let in
        Ready,   // could play: waits for setActive(true)
        Playing, // active and taking sound
        Away,    // the device or its server has gone; failure() says why
    };

    virtual ~SampleBackend() = default;

    // The library or server it plays through, for messages.
    virtual QString name() const = 0;
    // Begins opening the device; false, with the reason, when it cannot be
    // tried at all. A way that opens in the background (the sound server)
    // returns at once and reports through state(); others open here and
    // are Ready when it returns true.
    virtual bool start(Source* source, QString* why) = 0;
    // Ends the asking: render is not called once it returns.
    virtual void stop() = 0;
    // Only an active device renders: the output lets one in at a time.
    virtual void setActive(bool active) = 0;
    // While nothing sounds the device may rest (it asks for nothing); woken,
    // it plays the mixer's next frames as soon as it can.
    virtual void setResting(bool resting) = 0;
    // A sound waits in the mixer (Source::cutInWaiting()): a device that
    // holds frames it has not played rewrites them with the sound in them,
    // or at least renders at once. Called from any thread, the GUI's among
    // them: it returns at once, never waiting for the device or its server.
    virtual void soundWaiting() {}
    // True for a device that rewrites frames it holds (see soundWaiting()).
    virtual bool rewrites() const { return false; }
    // True for a way that comes back by itself after going away.
    virtual bool reconnects() const { return false; }
    virtual State state() const = 0;
    // Empty while the device works; why, once it has gone (server stopped,
    // card unplugged). Read from any thread.
    virtual QString failure() const = 0;
    // Called from any thread whenever state() changes.
    void setStateNotifier(std::function<void()> notifier) { m_notifier = std::move(notifier); }

    // Asks, from the thread that renders, that it run before ordinary work:
    // a few milliseconds late, the device plays a gap. Where the system
    // does not allow it (an ordinary user without a real-time grant) the
    // thread stays as it is.
    static void preferRenderingThread();

    // Gaps the devices of the process have reported playing (a sound server
    // that ran dry), one per stall however often it was told: what a
    // recording of the output must allow for.
    static int reportedGaps() { return gapCounter().load(); }

protected:
    static std::atomic<int>& gapCounter();
    void notifyState() const
    {
        if (m_notifier)
            m_notifier();
    }

private:
    std::function<void()> m_notifier;
};

} // namespace QMMultiMedia
