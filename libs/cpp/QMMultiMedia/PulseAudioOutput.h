#pragma once

#include "SampleBackend.h"
#include "SoundSample.h"
#include "StreamLateness.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QVector>

#include <atomic>

struct pa_buffer_attr;
struct pa_context;
struct pa_io_event;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;
struct pa_timing_info;

namespace QMMultiMedia {

// Plays the mixer through the desktop's sound server with libpulse's
// asynchronous API: PulseAudio itself, or PipeWire through its PulseAudio
// service. One playback stream with a small target latency; the server asks
// for frames on libpulse's own thread as it plays them, and they are
// rendered there and then, so the server's clock paces the stream.
//
// The stream's byte index is the mixer's frame count from the frame the
// stream began at, so a sound that must begin before what the server holds
// has played rewrites it in place (PA_SEEK_ABSOLUTE): the server's read
// position is asked for, and the mixer renders again from a little after it
// with the new sound mixed in. The thread that has a sound waiting never
// takes libpulse's lock for it (a press on the GUI thread would wait for
// whatever the loop is doing, or for a loop thread the machine has set
// aside): it only rings a bell on the loop (an eventfd), and the question
// is asked, and answered, on libpulse's own thread.
//
// A server that goes away (stopped, restarted, the stream's sink removed)
// is connected to again on libpulse's own loop, after 0.1 s and then after
// twice as long each time, up to 2 s; the stream goes to the server's
// default sink and follows it (PULSE_SINK names another, which the server
// then keeps), and the sink's mute and volume are the desktop's to keep.
class PulseAudioOutput : public SampleBackend
{
public:
    // Sound written ahead of the server's playing position: what keeps the
    // stream whole when the machine is busy.
    static constexpr int kLatencyMs = 20;
    // Where the buffer stops growing on a machine too busy for it.
    static constexpr int kMaxLatencyMs = 160;
    // After this long without running dry, a grown buffer shrinks a step.
    static constexpr int kCalmMs = 10000;
    // A length that ran dry is shrunk to again only after this long
    // without running dry.
    static constexpr int kForgetDryMs = 120000;
    // The server tells of running dry again and again while it is held up:
    // reports closer together than this are one stall.
    static constexpr int kStallGapMs = 1000;
    // A sound cutting in begins this long after the server's read position
    // (and the mixer's look-ahead after that): the time for the rewrite to
    // reach the server before the sink reads that far.
    static constexpr int kCutInMarginMs = 4;
    // How often the server is asked where the stream plays, to find it
    // playing the stream late (see keepTime()).
    static constexpr int kLateWatchMs = 50;
    static constexpr int kFirstRetryMs = 100;
    // The name of libpulse's thread, which renders.
    static constexpr const char* kThreadName = "sound-pulse";
    static constexpr int kLastRetryMs = 2000;

    explicit PulseAudioOutput(int latencyMs = kLatencyMs);
    ~PulseAudioOutput() override;

    QString name() const override;
    bool start(Source* source, QString* why) override;
    void stop() override;
    void setActive(bool active) override;
    void setResting(bool resting) override;
    void soundWaiting() override;
    bool rewrites() const override { return true; }
    bool reconnects() const override { return true; }
    State state() const override { return m_state.load(); }
    QString failure() const override;

private:
    static void contextChanged(pa_context* context, void* self);
    static void streamChanged(pa_stream* stream, void* self);
    static void streamWants(pa_stream* stream, size_t bytes, void* self);
    static void streamRanDry(pa_stream* stream, void* self);
    static void timingKnown(pa_stream* stream, int success, void* self);
    static pa_buffer_attr bufferFor(int latencyMs);

    // All of these run on libpulse's thread or under its lock.
    void connectToServer();
    void openStream();
    void lose(const QString& why);
    void retryLater();
    void reconnect();
    // The server or a sink came: connected to now rather than at the
    // next retry.
    void reconnectNow();
    void watchForServer();
    void stopWatching();
    void socketChanged();
    void dropStream();
    void dropConnection();
    void setLatency(int latencyMs);
    // Renders bytes' worth from the mixer's write frame and writes them
    // where that frame lies in the stream; false on failure.
    bool fill(size_t bytes);
    void catchUp();
    // The bell rang (soundWaiting()): on libpulse's thread.
    void bellRang();
    // Asks the server where it reads, for the sounds waiting to cut in.
    void askWhereServerReads();
    void notePlaying();
    void timingAnew();
    // Asks the server where the stream plays (every kLateWatchMs while
    // it plays); keepTime() looks at the answer.
    void askLateness();
    void keepTime(const pa_timing_info* timing);
    // Leaves out the next frames of the mixer: the stream's later frames
    // come that much sooner.
    void skip(qint64 frames);
    // Where the server has read past what was written, writing goes on
    // from there.
    void keepAhead(const pa_timing_info* timing);
    // Renders the mixer's next frames into nothing.
    void leaveOut(qint64 frames);
    void setState(State state);
    void setFailure(const QString& why);
    QString lastError() const;

    int m_baseLatencyMs;
    int m_latencyMs;
    // The length the stream last ran dry at.
    int m_ranDryAtMs = 0;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    pa_time_event* m_retry = nullptr;
    // Written from any thread by soundWaiting(), read on libpulse's loop;
    // open for the output's whole life, so a late ring never meets a
    // closed or reused descriptor.
    int m_bell = -1;
    pa_io_event* m_bellEvent = nullptr;
    // Watches for the server's socket while the server is away (inotify).
    int m_inotify = -1;
    int m_watch = -1;
    QByteArray m_socket;
    QByteArray m_watchedFolder;
    pa_io_event* m_inotifyEvent = nullptr;
    int m_retryMs = kFirstRetryMs;
    Source* m_source = nullptr;
    std::atomic<State> m_state{State::Opening};
    bool m_everPlayed = false;
    bool m_active = false;
    bool m_resting = false;
    bool m_timingAsked = false;
    // The server's timing is being asked afresh: nothing is reported from
    // the old one meanwhile, and the new one's first report is fresh.
    bool m_timingStale = false;
    bool m_timingFresh = false;
    // The mixer frame at the stream's index 0, and the stream index (in
    // frames) the next write goes to.
    qint64 m_origin = 0;
    qint64 m_index = 0;
    QVector<qint16> m_buffer;
    // Where the server says the stream is heard, asked every
    // kLateWatchMs (see keepTime()).
    pa_time_event* m_lateWatch = nullptr;
    bool m_lateAsked = false;
    StreamLateness m_lateness{SoundSample::kRate};
    QVector<qint16> m_skipBuffer;
    QElapsedTimer m_sinceActive;
    QElapsedTimer m_sinceDry;
    QElapsedTimer m_sinceUnderflow;
    mutable QMutex m_failureLock;
    QString m_failure;
};

} // namespace QMMultiMedia
