#pragma once

#include "SoundSample.h"

#include <QSet>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QAudioDecoder;
class QTimer;

namespace QMMultiMedia {

// Decodes short sound files to SoundSample PCM through Qt's audio decoder.
// Lives on the sound engine's thread, so that neither loading the media back
// end nor decoding ever holds up the window; a few files are decoded at once,
// the others wait their turn, and sounds asked for by a key press go before
// sounds only decoded ahead of need.
class SampleDecoder : public QObject
{
    Q_OBJECT
public:
    enum class Result { Decoded, Failed, TooLong };
    using Done = std::function<void(const QString& key, Result, std::shared_ptr<const SoundSample>)>;

    // Longer sounds are not kept as PCM; their players stream them instead.
    static constexpr qint64 kMaxFrames = qint64(SoundSample::kRate) * 60;
    // A file the back end neither decodes nor rejects in this time fails.
    static constexpr int kTimeoutMs = 10000;

    explicit SampleDecoder(Done done, QObject* parent = nullptr);
    ~SampleDecoder() override;

    // Both run on the decoder's thread.
    void decode(const QString& key, const QString& path, bool urgent);
    // Loads the media back end without decoding anything.
    void warmUp();

private:
    struct Job;

    void startWaiting();
    void startDecoder(Job* job, int channels);
    void failedOnce(Job* job);
    void finish(Job* job, Result result);
    void append(Job* job);

    Done m_done;
    QVector<QPair<QString, QString>> m_waiting; // key, path
    QSet<Job*> m_jobs;
    QAudioDecoder* m_warm = nullptr;
};

} // namespace QMMultiMedia
