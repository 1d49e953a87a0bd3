#pragma once

#include "SampleMixer.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <memory>

class QSocketNotifier;
class QThread;

namespace QMMultiMedia {

class SampleDecoder;
class SampleOutput;
class SampleVoiceListener;

// The process-wide player of short sound files (note samples, ticks): each
// file is decoded once, off the GUI thread, and kept as PCM; every sound is
// mixed into one output stream that stays open. All sounds asked for in one
// pass of the event loop begin in the same mixer block. Used from the GUI
// thread only; decoding and output run on a thread of the engine's own.
class SampleEngine : public QObject
{
    Q_OBJECT
public:
    enum class Output {
        Device,  // the default sound device; silence at real-time pace without one
        Silent,  // never a device, real-time pace
        Manual,  // nothing runs by itself: renderManually() drives the mixer
    };

    // Files above this size are long media, streamed by their players.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    // Decoded sounds kept for the next press, least recently used dropped
    // first.
    static constexpr qint64 kCacheBytes = 48 * 1024 * 1024;

    // Chooses the output; only before the first instance() call.
    static void setOutput(Output output);
    // The sound written ahead of a device, in ms (0: the device's own
    // default, as small as keeps an ordinary machine free of gaps); only
    // before the first instance() call. A machine known to be overloaded
    // (sanitizer builds sharing few processors) asks for more.
    static void setLatencyMs(int milliseconds);
    static SampleEngine* instance();
    // The engine if it exists, without creating it.
    static SampleEngine* existing();

    // True for a path the engine takes: a regular local file small enough
    // to be a short sound.
    static bool handles(const QString& path);

    // Plays the file at volume 0 to 100 from offsetMs into the sound; returns
    // the sound's id (never 0). The listener hears of it until it ends or
    // fails, or until release(). atFrame schedules the beginning on a given
    // mixer frame (-1: the next block); a sound whose frame has already been
    // rendered when it is ready is left out, and its listener hears it ended.
    quint64 play(const QString& path, int volume, SampleVoiceListener* listener, qint64 offsetMs = 0,
                 qint64 atFrame = -1);
    // Stops the sound; its listener hears nothing more.
    void release(quint64 id);
    void setPaused(quint64 id, bool paused);
    void setVolume(quint64 id, int volume);
    void seek(quint64 id, qint64 milliseconds);
    // Milliseconds into the sound; 0 before it begins.
    qint64 positionMs(quint64 id) const;

    // Opens the output, then decodes the given files ahead of need; for the
    // idle moment after the first paint.
    void warmUp(const QStringList& preload = {});

    // Sounds asked for but not yet handed to the mixer (waiting for their
    // pass to end or for decoding).
    int waitingCount() const;
    int soundCount() const { return int(m_voices.size()); }
    int cachedCount() const { return int(m_cache.size()); }
    qint64 cachedBytes() const { return m_cachedBytes; }
    // Mixer frames rendered so far.
    qint64 framesRendered() const { return m_mixer.framesRendered(); }

    // Keeps the output running between sounds while any holder asks for it
    // (a metronome's beats need a stream that keeps time); every hold is
    // matched by a release.
    void holdOutput();
    void releaseOutput();
    // The mixer frame heard at the given monotonic time (steady_clock, ns),
    // as the device last measured it (from the last block rendered where no
    // device measures; framesRendered() before the first).
    qint64 frameAtClock(qint64 clockNs) const;
    // True once the output runs on a sound device.
    bool deviceOpen() const { return m_device; }

    // Output::Manual only: renders blocks on the calling thread and returns
    // them (16-bit stereo). Ends and starts are reported on the next
    // event-loop turn, as from a real output.
    QVector<qint16> renderManually(int blocks);

    // A metronome's beats, mixed by the renderer itself at exact frames of
    // the stream (BeatTrack): the tick and the bell are decoded here, ahead
    // of need (a file that is missing or does not decode is silent and
    // named to the user once); nothing sounds before the first setBeats().
    // Returns the track's number, never 0.
    int addBeats(const QString& tickPath, const QString& bellPath);
    // Holds from the first frame the stream has not yet rendered on.
    void setBeats(int track, const BeatTrack::Change& change);
    // The beats stop (the last rings out) and the track is forgotten.
    void removeBeats(int track);

signals:
    // A sound's first frame left the mixer at that mixer frame; clockNs is
    // the monotonic clock (steady_clock) when its block was rendered.
    void soundStarted(quint64 id, qint64 frame, qint64 clockNs);
    // A sound placed on a frame could not be given that frame (the stream
    // had played past it) and was left out; its listener hears it ended.
    void soundLeftOut(quint64 id);
    // The output is running, on a sound device or silently.
    void outputOpened(bool device);
    // No sound device plays (none could be opened, or the last one went
    // and no other plays): why, once until sound returns.
    void soundUnavailable(const QString& why);
    // A device plays again after soundUnavailable().
    void soundAvailable();
    // A sound file could not be played (missing, or it does not decode);
    // the others play on.
    void soundMissing(const QString& path);
    // A beat of a track left the mixer; its frame is heard a moment later
    // (frameAtClock() tells when).
    void beatRendered(const QMMultiMedia::BeatTrack::Beat& beat);

private:
    struct Voice
    {
        SampleVoiceListener* listener = nullptr;
        QString key;
        QString path;
        std::shared_ptr<const SoundSample> sample;
        int volume = 0;
        bool paused = false;
        bool mixing = false;
        qint64 offsetMs = 0;
        qint64 atFrame = -1;
    };
    struct Cached
    {
        std::shared_ptr<const SoundSample> sample;
        qint64 size = 0;
        QDateTime modified;
        quint64 lastUse = 0;
    };
    // A track's tick or bell while it is decoded.
    struct BeatSound
    {
        int track = 0;
        BeatTrack::Sound which = BeatTrack::Sound::None;
        QString key;
        QString path;
    };
    struct Pending
    {
        qint64 size = 0;
        QDateTime modified;
        // Handed out while still being decoded: new voices play it at once.
        std::shared_ptr<const SoundSample> playable;
    };

    explicit SampleEngine(Output output);
    static void shutdown();

    void ensureOpen();
    void request(const QString& key, const QString& path, qint64 size, const QDateTime& modified,
                 bool urgent);
    void commitOpenPass();
    void startReadyBatches();
    void decoded(const QString& key, int result, std::shared_ptr<const SoundSample> sample);
    void fail(quint64 id, bool tooLong);
    void deliver();
    void leaveOut(quint64 id);
    void trimCache();
    void giveBeatSounds(const QString& key, const std::shared_ptr<const SoundSample>& sample);

    Output m_outputKind;
    QThread* m_thread;
    SampleMixer m_mixer;
    SampleOutput* m_output = nullptr;
    SampleDecoder* m_decoder = nullptr;
    bool m_opened = false;
    bool m_device = false;
    int m_holds = 0;

    quint64 m_nextId = 1;
    quint64 m_useCounter = 0;
    QHash<quint64, Voice> m_voices;
    QVector<quint64> m_openPass;
    bool m_passQueued = false;
    QVector<QVector<quint64>> m_batches;
    QHash<QString, Cached> m_cache;
    qint64 m_cachedBytes = 0;
    QHash<QString, Pending> m_decoding;
    // Files that did not decode, by their size and time when they failed.
    QHash<QString, Cached> m_failed;
    QVector<BeatSound> m_beatSounds;
    // Rung by the rendering thread (a write that neither waits nor
    // allocates) when a render has something to tell; heard on this one.
    int m_bell = -1;
    QSocketNotifier* m_bellNotifier = nullptr;
    std::atomic<bool> m_deliverQueued{false};
};

} // namespace QMMultiMedia
