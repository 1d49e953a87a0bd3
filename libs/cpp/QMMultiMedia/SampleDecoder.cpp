#include "SampleDecoder.h"

#include "SampleBackend.h"

#include <QAudioDecoder>
#include <QFileInfo>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QMMultiMedia {

namespace {

// Enough to decode a chord's strings side by side.
constexpr int kParallel = 6;
constexpr int kRetryMs = 300;

// One sample of any PCM layout the decoder may hand out, as 16 bits.
qint16 sampleAt(const QAudioBuffer& buffer, int index)
{
    const QAudioFormat f = buffer.format();
    const uchar* data = static_cast<const uchar*>(buffer.constData());
    switch (f.sampleSize()) {
    case 8:
        return f.sampleType() == QAudioFormat::UnSignedInt ? qint16((int(data[index]) - 128) << 8)
                                                             : qint16(qint8(data[index]) << 8);
    case 16:
        return reinterpret_cast<const qint16*>(data)[index];
    case 32:
        if (f.sampleType() == QAudioFormat::Float) {
            const float x = reinterpret_cast<const float*>(data)[index];
            return qint16(std::clamp(std::lround(x * 32767.0f), -32768L, 32767L));
        }
        return qint16(reinterpret_cast<const qint32*>(data)[index] >> 16);
    default:
        return 0;
    }
}

bool readable(const QAudioFormat& f)
{
    return f.byteOrder() == QAudioFormat::LittleEndian && f.channelCount() > 0
        && (f.sampleSize() == 8 || f.sampleSize() == 16 || f.sampleSize() == 32)
        && f.sampleRate() > 0;
}

enum class FileResult { Decoded, Failed, TooLong, Unknown };

// Files named as formats libsndfile reads: one it cannot open is damaged,
// and Qt's back end (slower, and tried three times) would not do better.
bool sndfileFormat(const QString& path)
{
    static const QStringList suffixes = {QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("flac"),
                                         QStringLiteral("ogg"), QStringLiteral("oga"), QStringLiteral("opus"),
                                         QStringLiteral("aif"), QStringLiteral("aiff"), QStringLiteral("au")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

// Decodes a file libsndfile knows on the calling thread. A file that
// announces its length grows in place and is offered by playable() after
// its first stretch; done() gets the final sample.
FileResult decodeFile(const QString& path, const std::atomic<bool>& cancelled,
                      const std::function<void(std::shared_ptr<const SoundSample>)>& playable,
                      std::shared_ptr<const SoundSample>* done)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return sndfileFormat(path) ? FileResult::Failed : FileResult::Unknown;
    struct Closer
    {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};
    if (info.channels <= 0 || info.samplerate <= 0)
        return FileResult::Unknown;
    const int channels = std::min(info.channels, 2);
    const qint64 limit = qint64(info.samplerate) * SampleDecoder::kMaxSeconds;
    const bool announced = info.frames > 0 && info.frames < SF_COUNT_MAX;
    if (announced && info.frames > limit)
        return FileResult::TooLong;

    std::shared_ptr<SoundSample> growing;
    if (announced)
        growing = std::make_shared<SoundSample>(channels, info.samplerate, info.frames);
    QVector<qint16> rest; // frames past the announced length, or all without one
    QVector<qint16> chunk(SampleDecoder::kFirstFrames * info.channels);
    QVector<qint16> narrowed;
    qint64 total = 0;
    bool offered = false;
    for (;;) {
        if (cancelled.load())
            break;
        const sf_count_t n = sf_readf_short(file, chunk.data(), SampleDecoder::kFirstFrames);
        if (n <= 0)
            break;
        const qint16* pcm = chunk.constData();
        if (info.channels != channels) {
            narrowed.resize(int(n) * channels);
            for (sf_count_t f = 0; f < n; ++f) {
                for (int c = 0; c < channels; ++c)
                    narrowed[int(f * channels + c)] = chunk[int(f * info.channels + c)];
            }
            pcm = narrowed.constData();
        }
        qint64 kept = growing ? growing->append(pcm, n) : 0;
        if (kept < n)
            rest.append(QVector<qint16>(pcm + kept * channels, pcm + n * channels));
        total += n;
        if (growing && !offered) {
            offered = true;
            playable(growing);
        }
        if (total > limit) {
            if (!offered)
                return FileResult::TooLong;
            break; // already sounding: it ends at the limit
        }
    }
    if (growing)
        growing->finish();
    if (total == 0)
        return offered ? FileResult::Decoded : FileResult::Failed;
    if (!growing) {
        *done = std::make_shared<const SoundSample>(std::move(rest), channels, info.samplerate);
    } else if (!rest.isEmpty()) {
        // Longer than announced: the cache keeps the whole sound, voices
        // already sounding end where the announcement did.
        QVector<qint16> all(growing->data(), growing->data() + growing->frames() * channels);
        all += rest;
        *done = std::make_shared<const SoundSample>(std::move(all), channels, info.samplerate);
    } else {
        *done = growing;
    }
    return FileResult::Decoded;
}

} // namespace

struct SampleDecoder::Job
{
    QString key;
    QString path;
    int channelsAsked = -1;
    int attempt = 0;
    QAudioDecoder* decoder = nullptr;
    QTimer* timer = nullptr;
    QVector<qint16> pcm;
    int channels = 0;
    int rate = 0;
    bool bad = false;
};

SampleDecoder::SampleDecoder(Done done, QObject* parent)
    : QObject(parent)
    , m_done(std::move(done))
    , m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
    // A chord's strings side by side, and one file at a time ahead of need
    // so that the warm-up never takes the processors from the window.
    m_pressPool.setMaxThreadCount(kParallel);
    m_aheadPool.setMaxThreadCount(1);
    m_pressPool.setExpiryTimeout(30000);
    m_aheadPool.setExpiryTimeout(30000);
}

SampleDecoder::~SampleDecoder()
{
    m_cancelled->store(true);
    m_pressPool.waitForDone();
    m_aheadPool.waitForDone();
    for (Job* job : qAsConst(m_jobs)) {
        // Between two tries a job has no decoder.
        delete job->decoder;
        delete job->timer;
        delete job;
    }
}

void SampleDecoder::decode(const QString& key, const QString& path, bool urgent)
{
    // Only regular files: a named pipe or a device in place of a sample
    // would keep a decoder reading for ever.
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_done(key, Result::Failed, nullptr);
        return;
    }
    const QString file = info.absoluteFilePath();
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    QPointer<SampleDecoder> self(this);
    // Told on the decoder's thread, where the engine expects it.
    const auto tell = [self, key](Result result, std::shared_ptr<const SoundSample> sample) {
        QMetaObject::invokeMethod(self.data(), [self, key, result, sample] {
            if (self)
                self->m_done(key, result, sample);
        }, Qt::QueuedConnection);
    };
    (urgent ? m_pressPool : m_aheadPool).start([self, key, file, urgent, cancelled, tell] {
        // A pressed note plays while it is decoded: its decoder must keep
        // ahead of the device's thread, so it runs as that one does.
        if (urgent)
            SampleBackend::preferRenderingThread();
        std::shared_ptr<const SoundSample> sample;
        const FileResult result = decodeFile(
            file, *cancelled, [&](std::shared_ptr<const SoundSample> s) { tell(Result::Playable, s); }, &sample);
        switch (result) {
        case FileResult::Decoded:
            tell(Result::Decoded, sample);
            break;
        case FileResult::Failed:
            tell(Result::Failed, nullptr);
            break;
        case FileResult::TooLong:
            tell(Result::TooLong, nullptr);
            break;
        case FileResult::Unknown:
            QMetaObject::invokeMethod(self.data(), [self, key, file, urgent] {
                if (self)
                    self->decodeWithBackEnd(key, file, urgent);
            }, Qt::QueuedConnection);
            break;
        }
    });
}

void SampleDecoder::decodeWithBackEnd(const QString& key, const QString& path, bool urgent)
{
    if (urgent)
        m_waiting.prepend({key, path});
    else
        m_waiting.append({key, path});
    startWaiting();
}

void SampleDecoder::startWaiting()
{
    while (m_jobs.size() < kParallel && !m_waiting.isEmpty()) {
        const auto [key, path] = m_waiting.takeFirst();
        // Only regular files: a named pipe or a device in place of a sample
        // would keep the back end reading for ever.
        if (!QFileInfo(path).isFile()) {
            m_done(key, Result::Failed, nullptr);
            continue;
        }
        auto* job = new Job;
        job->key = key;
        // The back end reads files by absolute address only.
        job->path = QFileInfo(path).absoluteFilePath();
        job->timer = new QTimer;
        job->timer->setSingleShot(true);
        // The back end may report a failure inside start() itself, and then
        // this job is already gone: nothing touches it after starting.
        connect(job->timer, &QTimer::timeout, this, [this, job] { finish(job, Result::Failed); });
        job->timer->start(kTimeoutMs);
        m_jobs.insert(job);
        startDecoder(job, -1);
    }
}

void SampleDecoder::startDecoder(Job* job, int channels)
{
    job->decoder = new QAudioDecoder;
    job->channelsAsked = channels;
    QAudioFormat format;
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setSampleRate(SoundSample::kRate);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    // Left open, a mono file stays mono and takes half the memory.
    if (channels > 0)
        format.setChannelCount(channels);
    job->decoder->setAudioFormat(format);
    job->decoder->setSourceFilename(job->path);
    connect(job->decoder, &QAudioDecoder::bufferReady, this, [this, job] { append(job); });
    connect(job->decoder, &QAudioDecoder::finished, this, [this, job] {
        finish(job, job->bad || job->pcm.isEmpty() ? Result::Failed : Result::Decoded);
    });
    connect(job->decoder, QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error), this,
            [this, job] { failedOnce(job); });
    job->decoder->start();
}

void SampleDecoder::failedOnce(Job* job)
{
    if (!m_jobs.contains(job))
        return;
    if (!job->pcm.isEmpty() || !job->decoder || job->attempt >= 2) {
        finish(job, Result::Failed);
        return;
    }
    job->decoder->disconnect(this);
    job->decoder->deleteLater();
    job->decoder = nullptr;
    job->rate = 0;
    job->channels = 0;
    job->bad = false;
    ++job->attempt;
    // Some layouts (8-bit PCM among them) convert only to a fully named
    // format, so the second try asks for stereo. The last try comes a little
    // later: a back end still being loaded by another thread of the
    // process may lack its elements for a moment.
    QTimer::singleShot(job->attempt == 1 ? 0 : kRetryMs, this, [this, job] {
        if (m_jobs.contains(job))
            startDecoder(job, 2);
    });
}

void SampleDecoder::append(Job* job)
{
    if (!m_jobs.contains(job))
        return;
    const QAudioBuffer buffer = job->decoder->read();
    const QAudioFormat f = buffer.format();
    if (!buffer.isValid() || !readable(f)) {
        job->bad = true;
        return;
    }
    if (job->rate == 0) {
        job->rate = f.sampleRate();
        job->channels = std::min(f.channelCount(), 2);
    } else if (job->rate != f.sampleRate() || job->channels != std::min(f.channelCount(), 2)) {
        job->bad = true;
        return;
    }
    const int frames = buffer.frameCount();
    const int stride = f.channelCount();
    const int at = job->pcm.size();
    job->pcm.resize(at + frames * job->channels);
    qint16* out = job->pcm.data() + at;
    if (f.sampleSize() == 16 && stride == job->channels) {
        // What the back end gives when asked: copied as it is.
        std::memcpy(out, buffer.constData(), size_t(frames * stride) * sizeof(qint16));
    } else {
        for (int i = 0; i < frames; ++i) {
            for (int c = 0; c < job->channels; ++c)
                *out++ = sampleAt(buffer, i * stride + c);
        }
    }
    const qint64 limit = kMaxFrames * job->rate / SoundSample::kRate;
    if (job->pcm.size() / job->channels > limit)
        finish(job, Result::TooLong);
}

void SampleDecoder::finish(Job* job, Result result)
{
    if (!m_jobs.remove(job))
        return;
    job->timer->stop();
    if (job->decoder) {
        job->decoder->disconnect(this);
        job->decoder->stop();
        // Deleted later: this may run inside one of the decoder's own signals.
        job->decoder->deleteLater();
    }
    job->timer->deleteLater();
    std::shared_ptr<const SoundSample> sample;
    if (result == Result::Decoded) {
        sample = std::make_shared<const SoundSample>(std::move(job->pcm), job->channels, job->rate);
        if (sample->frames() == 0) {
            sample.reset();
            result = Result::Failed;
        }
    }
    const QString key = job->key;
    delete job;
    m_done(key, result, std::move(sample));
    startWaiting();
}

} // namespace QMMultiMedia
