#pragma once

#include "BeatTrack.h"
#include "EventRing.h"
#include "RenderLock.h"
#include "SoundSample.h"

#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace QMMultiMedia {

// Mixes any number of decoded sounds into one 16-bit stereo stream at
// SoundSample::kRate, as many frames at a time as the sound device asks for
// (a block of kBlockFrames where nothing asks), through a limiter that keeps
// the mix at or below -1 dBFS. Sounds handed over together begin on the same
// frame, so the strings of a chord are struck at once; a sound kept at
// another rate is converted as it plays.
//
// What a frame holds follows from the sounds' start frames and the changes
// made to them (each taking effect at the frame the stream had reached)
// alone, never from how the stream got there: a device that still holds
// frames it has not played can be given them again, re-rendered from any
// frame with a new sound in them (rewindFor()), and every other sound comes
// out exactly as before. That is how a press cuts into a ringing chord
// without the sounds placed ahead (a metronome's beats) moving by a frame.
//
// A metronome's beats are mixed here as well, by the render itself
// (BeatTrack): the window sets the tempo and the bar and hears of each beat
// as it is rendered, so nothing it does decides when a beat sounds.
//
// Thread-safe: the sound output renders from its device's thread while the
// GUI thread starts, pauses and stops voices, each under a short lock that
// lends its holder the sound thread's priority (RenderLock). The
// render allocates and frees nothing once running: its scratch is made
// beforehand, what it tells goes through queues of fixed room, and what it
// has finished with is freed by the GUI thread's next call.
class SampleMixer
{
public:
    static constexpr int kChannels = 2;
    // 10 ms: the block of the silent clock and of offline rendering.
    static constexpr int kBlockFrames = SoundSample::kRate / 100;
    // The limiter's look-ahead (3 ms): it turns the mix down over this
    // many frames before a peak instead of clipping it. A sound cutting into
    // frames already rendered begins this far after the frame the rewrite
    // begins at, so the limiter sees it coming.
    static constexpr int kLookAheadFrames = 128;
    // How far back from the furthest frame rendered a rewrite may begin
    // (about 1.5 s, ten times the longest buffer a device keeps).
    static constexpr int kHistoryFrames = 65536;
    // The mix never goes above this (-1 dBFS).
    static constexpr int kCeiling = 29204;
    // The most frames mixed in one go; a render asked for more is mixed in
    // pieces of this, with the same result.
    static constexpr int kMaxPieceFrames = 4096;
    // Room for each kind of event between two readings by the GUI thread.
    static constexpr int kEventRoom = 1024;
    static constexpr int kBeatRoom = 256;

    SampleMixer();
    ~SampleMixer();

    struct Start
    {
        quint64 id = 0;
        std::shared_ptr<const SoundSample> sample;
        float gain = 1;
        bool paused = false;
        qint64 offsetFrames = 0; // where in the sample to begin, in its own frames
        // The mixer frame to begin at, for sounds placed ahead; -1 means as
        // soon as the device can play it (see rewindFor()). A frame already
        // rendered is rendered again if the device still holds it.
        qint64 atFrame = -1;
        // A sound that keeps time: if its frame can no longer be reached,
        // it is left out rather than sounding late.
        bool onlyOnItsFrame = false;
    };

    struct Event
    {
        quint64 id = 0;
        qint64 frame = 0;   // mixer frame of the event
        qint64 clockNs = 0; // monotonic clock when the block was rendered
    };

    // Every voice of the list begins on the same frame (or at its atFrame).
    void start(const QVector<Start>& starts);
    // Stops the voice from the frame the stream has reached.
    void stop(quint64 id);
    void setGain(quint64 id, float gain);
    void setPaused(quint64 id, bool paused);
    void seek(quint64 id, qint64 frame);
    // Frames into the voice's sample (at the sample's rate) at the frame the
    // stream has reached, -1 for an unknown voice.
    qint64 position(quint64 id) const;

    // Renders the next block, kBlockFrames * kChannels samples.
    void renderBlock(qint16* out);
    // Renders the next frames (frames * kChannels samples): a block of the
    // size the device asked for.
    void render(qint16* out, int frames);
    // A sound waits for frames already rendered, or for the next ones as
    // soon as possible: a device that still holds rendered frames may
    // rewrite them (rewindFor()).
    bool cutInWaiting() const;
    // Set by a device that rewrites what it holds: render() then leaves a
    // waiting sound for rewindFor() (for up to kMaxWaitFrames rendered),
    // rather than placing it behind the frames the device holds.
    void setRewriting(bool rewriting);
    static constexpr int kMaxWaitFrames = SoundSample::kRate / 10;
    // For the sounds waiting: earliest is the first frame the device can
    // still change. Moves the stream back to the frame its rewrite begins
    // at and returns it; the frame the stream had reached when nothing
    // needs rewriting. A sound asked for as soon as possible begins
    // kLookAheadFrames after earliest; one placed at a frame before earliest
    // that keeps time is left out (takeLeftOut()).
    qint64 rewindFor(qint64 earliest);
    // The frame the next render begins at.
    qint64 framesRendered() const;
    // The first frame of the last block rendered and the monotonic clock
    // (steady_clock, ns) when it was rendered; frame -1 before the first.
    Event lastBlock() const;
    // Voices waiting for their frame or sounding (paused ones included),
    // and beat tracks with a beat to come or ringing.
    int voiceCount() const;

    // What the renders told, for the GUI thread; each also frees what the
    // renders have finished with.
    QVector<Event> takeStarted();
    QVector<Event> takeEnded();
    // Sounds that kept time and whose frame could not be reached.
    QVector<quint64> takeLeftOut();
    // Beats in the order rendered, each once however often its frames were
    // rendered. A reader held up for more than kBeatRoom beats misses the
    // later ones (their sound is mixed all the same).
    QVector<BeatTrack::Beat> takeBeats();
    // Called from the rendering thread, outside the mixer's lock, whenever
    // a render started, ended or left out a voice or rendered a beat. Set
    // while nothing renders, or to a callable that may run concurrently.
    void setNotifier(std::function<void()> notifier);

    // A beat track: silent until its first change(). Returns its number
    // (never 0).
    int addBeatTrack();
    // The tick or the bell, for beats from the first frame not yet
    // rendered on.
    void setBeatSound(int track, BeatTrack::Sound which, std::shared_ptr<const SoundSample> sample);
    // From the first frame not yet rendered on (the frame the stream has
    // reached, or beyond it in the middle of a rewrite). A grid's start
    // is kept within what the device may still hold: at most that frame,
    // at least kHistoryFrames before it.
    void changeBeats(int track, const BeatTrack::Change& change);
    // No beats from the first frame not yet rendered on; the track goes once
    // its last sound has rung out.
    void removeBeatTrack(int track);

private:
    // From frame `from` on, the voice plays its sample from `offset` (32.32
    // fixed point, in the sample's frames) at `gain`, or holds it there
    // while paused.
    struct Segment
    {
        qint64 from;
        qint64 offset;
        float gain;
        bool paused;
    };
    struct Voice
    {
        quint64 id;
        std::shared_ptr<const SoundSample> sample;
        quint64 step; // sample frames per mixer frame, 32.32 fixed point
        bool onlyOnItsFrame;
        bool placed;  // the first segment's frame is known
        qint64 atFrame; // asked for: -1 as soon as possible
        QVector<Segment> segments;
        qint64 stopAt; // -1: plays to its end
        qint64 waited; // frames rendered while it waited to be placed
        bool started;
        bool ended;
        bool gone; // finished with: freed by the GUI thread's next call
    };

    Voice* find(quint64 id);
    const Voice* find(quint64 id) const;
    // Where the voice is in its sample at frame (32.32), from its segments.
    static qint64 offsetAt(const Voice& v, qint64 frame);
    // The frame after its last sounding one, -1 while not known.
    static qint64 endFrame(const Voice& v);
    bool active(const Voice& v) const;
    template <typename Edit>
    void change(Voice& v, Edit edit);
    void mixVoice(const Voice& v, qint64 from, int count, float* dst) const;
    void limit(qint64 from, int frames, int count, qint16* out);
    // Renders one piece of at most kMaxPieceFrames; true when it has
    // something to tell.
    bool renderPiece(qint16* out, int frames, qint64 now);
    bool placeWaiting(qint64 at);
    bool leaveOut(Voice& v);
    BeatTrack* track(int id);
    // Under the lock: moves what the renders finished with into the bins,
    // to be freed after the lock is let go.
    void sweep(QVector<Voice>* voices, std::vector<std::unique_ptr<BeatTrack>>* tracks);
    void sweepAndFree();

    mutable RenderLock m_mutex;
    QVector<Voice> m_voices;
    std::vector<std::unique_ptr<BeatTrack>> m_tracks;
    std::atomic<int> m_nextTrack{1};
    QVector<float> m_mix;
    QVector<qint32> m_wanted;
    qint64 m_frames = 0;
    qint64 m_furthest = 0;
    Event m_lastBlock{0, -1, 0};
    // The limiter's state per frame, kept for rewrites: the lowest gain the
    // look-ahead asked for (Q16) and the gain applied.
    QVector<qint32> m_heldRing;
    QVector<double> m_gainRing;
    qint64 m_heldSum = qint64(kLookAheadFrames) << 16;
    bool m_rewriting = false;
    EventRing<Event, kEventRoom> m_started;
    EventRing<Event, kEventRoom> m_ended;
    EventRing<quint64, kEventRoom> m_leftOut;
    EventRing<BeatTrack::Beat, kBeatRoom> m_beats;
    // Set where a voice or a track is finished with: the GUI thread then
    // takes the lock to free it, and otherwise not at all.
    std::atomic<bool> m_litter{false};
    // Taken only to call or replace the notifier: never by the GUI thread
    // while sounds play.
    RenderLock m_notifierLock;
    std::function<void()> m_notifier;
};

} // namespace QMMultiMedia
