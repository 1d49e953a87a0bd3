#pragma once

#include "SoundSample.h"

#include <QSet>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class QAudioDecoder;
class QTimer;

namespace QMMultiMedia {

// Decodes short sound files to compact SoundSample PCM (the file's channels
// and rate, 16 bits). The formats libsndfile reads (WAV, MP3 and the like)
// are decoded on threads of the decoder's own: a note asked for by a key
// press on threads that nothing decoded ahead of need can hold up, and
// handed out as soon as its first stretch is there. Anything else goes to
// Qt's audio decoder, a few files at a time. Lives on the sound engine's
// thread, so that decoding never holds up the window.
class SampleDecoder : public QObject
{
    Q_OBJECT
public:
    // Playable: the sample's first stretch is decoded and it may be played
    // while the rest follows; Decoded (with the same or a complete sample)
    // or Failed follows for the same key.
    enum class Result { Decoded, Failed, TooLong, Playable };
    using Done = std::function<void(const QString& key, Result, std::shared_ptr<const SoundSample>)>;

    // Longer sounds are not kept as PCM; their players stream them instead.
    static constexpr int kMaxSeconds = 60;
    static constexpr qint64 kMaxFrames = qint64(SoundSample::kRate) * kMaxSeconds;
    // The stretch decoded before a growing sample is handed out: a few
    // milliseconds of work, and far more sound than the mixer takes
    // meanwhile.
    static constexpr int kFirstFrames = 8192;
    // A file the back end neither decodes nor rejects in this time fails.
    static constexpr int kTimeoutMs = 10000;

    explicit SampleDecoder(Done done, QObject* parent = nullptr);
    ~SampleDecoder() override;

    // Runs on the decoder's thread.
    void decode(const QString& key, const QString& path, bool urgent);

private:
    struct Job;

    void decodeWithBackEnd(const QString& key, const QString& path, bool urgent);
    void startWaiting();
    void startDecoder(Job* job, int channels);
    void failedOnce(Job* job);
    void finish(Job* job, Result result);
    void append(Job* job);

    Done m_done;
    QVector<QPair<QString, QString>> m_waiting; // key, path
    QSet<Job*> m_jobs;
    // Jobs on the pools see this turn true when the decoder goes.
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    QThreadPool m_pressPool;
    QThreadPool m_aheadPool;
};

} // namespace QMMultiMedia
