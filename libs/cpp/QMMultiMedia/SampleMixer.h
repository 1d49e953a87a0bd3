#pragma once

#include "SoundSample.h"

#include <QMutex>
#include <QVector>

#include <functional>
#include <memory>

namespace QMMultiMedia {

// Mixes any number of decoded sounds into one 16-bit stereo stream at
// SoundSample::kRate, as many frames at a time as the sound device asks for
// (a block of kBlockFrames where nothing asks). Sounds handed over together
// begin in the same block, so the strings of a chord are struck at once; a
// sound kept at another rate is converted as it plays. Thread-safe: the
// sound output renders from its device's thread while the GUI thread
// starts, pauses and stops voices.
class SampleMixer
{
public:
    static constexpr int kChannels = 2;
    // 10 ms: the block of the silent clock and of offline rendering.
    static constexpr int kBlockFrames = SoundSample::kRate / 100;

    struct Start
    {
        quint64 id = 0;
        std::shared_ptr<const SoundSample> sample;
        float gain = 1;
        bool paused = false;
        qint64 offsetFrames = 0; // where in the sample to begin, in its own frames
        // The mixer frame to begin at, for sounds scheduled ahead; -1 (or a
        // frame already past) means the next block.
        qint64 atFrame = -1;
        // A sound that keeps time (a metronome's beat): if its frame has
        // already been rendered, it is left out rather than sounding late.
        bool onlyOnItsFrame = false;
    };

    struct Event
    {
        quint64 id = 0;
        qint64 frame = 0;   // mixer frame of the event
        qint64 clockNs = 0; // monotonic clock when the block was rendered
    };

    // Every voice of the list begins in the same block (or at its atFrame).
    // mayCutIn: nobody keeps time by the mixer's frames, so when these
    // sounds break a silence, the silence already handed to the device
    // may be dropped for them (see render()). Returns the ids of the
    // onlyOnItsFrame sounds left out because their frame had passed.
    QVector<quint64> start(const QVector<Start>& starts, bool mayCutIn = false);
    void stop(quint64 id);
    // Stops the voice unless its first frames have been rendered; false
    // when it has begun (it goes on). Checked and done under one lock, so
    // no block can begin it in between.
    bool stopUnlessBegun(quint64 id);
    void setGain(quint64 id, float gain);
    void setPaused(quint64 id, bool paused);
    void seek(quint64 id, qint64 frame);
    // Frames into the voice's sample (at the sample's rate), -1 for an
    // unknown voice.
    qint64 position(quint64 id) const;

    // Renders the next block, kBlockFrames * kChannels samples.
    void renderBlock(qint16* out);
    // Renders the next frames (frames * kChannels samples): a block of
    // the size the device asked for. Returns how many frames of silence
    // rendered just before these the device may drop instead of playing:
    // non-zero only when these frames begin sounds started with mayCutIn
    // after nothing sounded, so that a press after a rest is not queued
    // behind the silence the device holds.
    qint64 render(qint16* out, int frames);
    // A start with mayCutIn waits for its first frames.
    bool cutInWaiting() const;
    qint64 framesRendered() const;
    // The first frame of the last block rendered and the monotonic clock
    // (steady_clock, ns) when it was rendered; frame -1 before the first.
    Event lastBlock() const;
    // Voices waiting for their block or sounding (paused ones included).
    int voiceCount() const;

    QVector<Event> takeStarted();
    QVector<Event> takeEnded();
    // Called from the rendering thread, outside the lock, whenever a block
    // started or ended a voice.
    void setNotifier(std::function<void()> notifier);

private:
    struct Voice
    {
        quint64 id;
        std::shared_ptr<const SoundSample> sample;
        float gain;
        bool paused;
        qint64 position;
        quint32 fraction; // between position and the next frame, of 2^32
        quint64 step;     // sample frames per mixer frame, 32.32 fixed point
        qint64 atFrame;
        bool started;
    };

    Voice* find(quint64 id);
    const Voice* find(quint64 id) const;

    mutable QMutex m_mutex;
    QVector<Voice> m_voices;
    QVector<float> m_mix;
    qint64 m_frames = 0;
    Event m_lastBlock{0, -1, 0};
    // Frames rendered since the last one any voice sounded in.
    qint64 m_silentRun = 0;
    bool m_cutIn = false;
    QVector<Event> m_started;
    QVector<Event> m_ended;
    std::function<void()> m_notifier;
};

} // namespace QMMultiMedia
