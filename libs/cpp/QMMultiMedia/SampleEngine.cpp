#include "SampleEngine.h"

#include "SampleDecoder.h"
#include "SampleOutput.h"
#include "SampleVoiceListener.h"
#include "SoundNotice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>

#include <sys/eventfd.h>
#include <unistd.h>

namespace QMMultiMedia {

namespace {

SampleEngine* g_engine = nullptr;
SampleEngine::Output g_output = SampleEngine::Output::Device;
int g_latencyMs = 0;

float gainOf(int volume) { return float(std::clamp(volume, 0, 100)) / 100.0f; }

// Frames of the sample, at its own rate.
qint64 framesOf(qint64 milliseconds, const SoundSample& sample) { return milliseconds * sample.rate() / 1000; }

} // namespace

void SampleEngine::setOutput(Output output) { g_output = output; }

void SampleEngine::setLatencyMs(int milliseconds) { g_latencyMs = std::max(0, milliseconds); }

SampleEngine* SampleEngine::instance()
{
    // Lives until the application object goes; its thread is stopped then.
    if (!g_engine) {
        g_engine = new SampleEngine(g_output);
        qAddPostRoutine(&SampleEngine::shutdown);
    }
    return g_engine;
}

SampleEngine* SampleEngine::existing() { return g_engine; }

SampleEngine::SampleEngine(Output output)
    : m_outputKind(output)
    , m_thread(new QThread)
{
    m_thread->setObjectName(QStringLiteral("SampleEngine"));
    QPointer<SampleEngine> self(this);
    m_decoder = new SampleDecoder([self](const QString& key, SampleDecoder::Result result,
                                         std::shared_ptr<const SoundSample> sample) {
        // Runs on the engine's thread; the cache belongs to the GUI thread.
        if (self) {
            QMetaObject::invokeMethod(self, [self, key, result, sample] {
                if (self)
                    self->decoded(key, int(result), sample);
            }, Qt::QueuedConnection);
        }
    });
    m_decoder->moveToThread(m_thread);
    if (output != Output::Manual) {
        m_output = new SampleOutput(&m_mixer, output == Output::Device, nullptr, g_latencyMs);
        m_output->moveToThread(m_thread);
        connect(m_output, &SampleOutput::opened, this, &SampleEngine::outputOpened);
        connect(m_output, &SampleOutput::opened, this, [this](bool device) { m_device = device; });
        connect(m_output, &SampleOutput::unavailable, this, &SampleEngine::soundUnavailable);
        connect(m_output, &SampleOutput::available, this, &SampleEngine::soundAvailable);
        // Whoever shows the program's messages hears of it through the
        // notice, which also outlives a program's engine.
        connect(this, &SampleEngine::soundUnavailable, SoundNotice::instance(), &SoundNotice::report);
        connect(this, &SampleEngine::soundAvailable, SoundNotice::instance(), &SoundNotice::withdraw);
        connect(this, &SampleEngine::soundMissing, SoundNotice::instance(), &SoundNotice::reportMissing);
    }
    // The renders tell through a bell rather than by posting an event: a
    // posted event is allocated, and takes a lock the GUI thread takes.
    m_bell = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_bell >= 0) {
        m_bellNotifier = new QSocketNotifier(m_bell, QSocketNotifier::Read, this);
        connect(m_bellNotifier, &QSocketNotifier::activated, this, [this] {
            quint64 count = 0;
            [[maybe_unused]] const ssize_t read = ::read(m_bell, &count, sizeof count);
            deliver();
        });
        const int bell = m_bell;
        m_mixer.setNotifier([this, bell] {
            // One ring at a time, however many renders have news.
            if (!m_deliverQueued.exchange(true)) {
                const quint64 one = 1;
                [[maybe_unused]] const ssize_t written = ::write(bell, &one, sizeof one);
            }
        });
    } else {
        m_mixer.setNotifier([this] {
            if (!m_deliverQueued.exchange(true))
                QMetaObject::invokeMethod(this, &SampleEngine::deliver, Qt::QueuedConnection);
        });
    }
    m_thread->start();
}

void SampleEngine::shutdown()
{
    SampleEngine* engine = g_engine;
    if (!engine)
        return;
    engine->m_mixer.setNotifier({});
    QThread* thread = engine->m_thread;
    // The output and the decoder are deleted on their own thread as it
    // finishes: the audio output must not be torn down from another one.
    if (engine->m_output)
        engine->m_output->deleteLater();
    engine->m_decoder->deleteLater();
    engine->m_output = nullptr;
    engine->m_decoder = nullptr;
    thread->quit();
    thread->wait();
    delete thread;
    g_engine = nullptr;
    // Nothing renders any more: the bell can go.
    delete engine->m_bellNotifier;
    if (engine->m_bell >= 0)
        ::close(engine->m_bell);
    delete engine;
}

bool SampleEngine::handles(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() <= kMaxFileBytes;
}

void SampleEngine::ensureOpen()
{
    if (m_opened || !m_output)
        return;
    m_opened = true;
    SampleOutput* output = m_output;
    QMetaObject::invokeMethod(output, [output] { output->open(); }, Qt::QueuedConnection);
}

void SampleEngine::warmUp(const QStringList& preload)
{
    // Qt's media back end is not loaded ahead: libsndfile decodes the
    // program's own sounds, the back end only files it does not know.
    ensureOpen();
    for (const QString& path : preload) {
        const QFileInfo info(path);
        if (!info.isFile() || info.size() > kMaxFileBytes)
            continue;
        const QString key = info.absoluteFilePath();
        const auto hit = m_cache.constFind(key);
        if (hit != m_cache.constEnd() && hit->size == info.size() && hit->modified == info.lastModified())
            continue;
        request(key, path, info.size(), info.lastModified(), false);
    }
}

void SampleEngine::request(const QString& key, const QString& path, qint64 size,
                           const QDateTime& modified, bool urgent)
{
    if (m_decoding.contains(key))
        return;
    m_decoding.insert(key, Pending{size, modified, nullptr});
    SampleDecoder* decoder = m_decoder;
    QMetaObject::invokeMethod(decoder, [decoder, key, path, urgent] { decoder->decode(key, path, urgent); },
                              Qt::QueuedConnection);
}

quint64 SampleEngine::play(const QString& path, int volume, SampleVoiceListener* listener,
                           qint64 offsetMs, qint64 atFrame)
{
    ensureOpen();
    const quint64 id = m_nextId++;
    Voice voice;
    voice.listener = listener;
    voice.volume = volume;
    voice.offsetMs = std::max<qint64>(0, offsetMs);
    voice.atFrame = atFrame;
    voice.path = path;

    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        // Told on the next turn, like every other outcome, so a caller may
        // connect after asking.
        m_voices.insert(id, voice);
        QMetaObject::invokeMethod(this, [this, id] { fail(id, false); }, Qt::QueuedConnection);
        return id;
    }
    voice.key = info.absoluteFilePath();
    if (const auto bad = m_failed.constFind(voice.key);
        bad != m_failed.constEnd() && bad->size == info.size() && bad->modified == info.lastModified()) {
        // Known not to decode: failed at once, not decoded again at every
        // press (a changed file is tried afresh).
        m_voices.insert(id, voice);
        QMetaObject::invokeMethod(this, [this, id] { fail(id, false); }, Qt::QueuedConnection);
        return id;
    }
    auto hit = m_cache.find(voice.key);
    const auto growing = m_decoding.constFind(voice.key);
    if (hit != m_cache.end() && hit->size == info.size() && hit->modified == info.lastModified()) {
        voice.sample = hit->sample;
        hit->lastUse = ++m_useCounter;
    } else if (growing != m_decoding.constEnd() && growing->playable) {
        voice.sample = growing->playable;
    } else {
        request(voice.key, path, info.size(), info.lastModified(), true);
    }
    m_voices.insert(id, voice);
    m_openPass.append(id);
    if (!m_passQueued) {
        m_passQueued = true;
        QMetaObject::invokeMethod(this, &SampleEngine::commitOpenPass, Qt::QueuedConnection);
    }
    return id;
}

void SampleEngine::commitOpenPass()
{
    m_passQueued = false;
    if (!m_openPass.isEmpty())
        m_batches.append(m_openPass);
    m_openPass.clear();
    startReadyBatches();
}

void SampleEngine::startReadyBatches()
{
    for (int b = 0; b < m_batches.size();) {
        QVector<quint64>& batch = m_batches[b];
        batch.erase(std::remove_if(batch.begin(), batch.end(),
                                   [this](quint64 id) { return !m_voices.contains(id); }),
                    batch.end());
        const bool ready = std::all_of(batch.begin(), batch.end(),
                                       [this](quint64 id) { return bool(m_voices.value(id).sample); });
        if (!ready) {
            ++b;
            continue;
        }
        // A chord waits for its slowest string, then all begin together.
        QVector<SampleMixer::Start> starts;
        for (quint64 id : qAsConst(batch)) {
            Voice& v = m_voices[id];
            v.mixing = true;
            SampleMixer::Start start{id, v.sample, gainOf(v.volume), v.paused, framesOf(v.offsetMs, *v.sample),
                                     v.atFrame};
            // A sound placed on a frame keeps time: sounding late would put
            // it off its beat.
            start.onlyOnItsFrame = v.atFrame >= 0;
            starts.append(start);
        }
        m_batches.removeAt(b);
        if (starts.isEmpty())
            continue;
        // A sound placed on a frame the stream has passed is placed by the
        // output (rewritten where the device still holds that frame) or
        // left out; the mixer tells which.
        m_mixer.start(starts);
        // The server's own loop is told at once, from this thread, by a
        // ring that never waits: the output's own thread may be slow to
        // run on a busy machine.
        if (SampleOutput* output = m_output)
            output->nudge();
        if (SampleOutput* output = m_output)
            QMetaObject::invokeMethod(output, [output] { output->wake(); }, Qt::QueuedConnection);
    }
}

void SampleEngine::decoded(const QString& key, int result, std::shared_ptr<const SoundSample> sample)
{
    if (result == int(SampleDecoder::Result::Playable)) {
        // Its first stretch is there: the voices waiting for it begin while
        // the decoder appends the rest.
        const auto pending = m_decoding.find(key);
        if (pending == m_decoding.end() || !sample)
            return;
        pending->playable = sample;
        for (Voice& v : m_voices) {
            if (v.key == key && !v.mixing && !v.sample)
                v.sample = sample;
        }
        startReadyBatches();
        return;
    }
    const Pending pending = m_decoding.take(key);
    if (result == int(SampleDecoder::Result::Failed))
        m_failed.insert(key, Cached{nullptr, pending.size, pending.modified, 0});
    if (result == int(SampleDecoder::Result::Decoded) && sample) {
        Cached& entry = m_cache[key];
        m_cachedBytes -= entry.sample ? entry.sample->bytes() : 0;
        entry = Cached{sample, pending.size, pending.modified, ++m_useCounter};
        m_cachedBytes += sample->bytes();
    }
    giveBeatSounds(key, result == int(SampleDecoder::Result::Decoded) ? sample : nullptr);
    QVector<quint64> failed;
    for (auto it = m_voices.begin(); it != m_voices.end(); ++it) {
        if (it->key != key || it->mixing || it->sample)
            continue;
        if (sample)
            it->sample = sample;
        else
            failed.append(it.key());
    }
    std::sort(failed.begin(), failed.end());
    for (quint64 id : qAsConst(failed))
        fail(id, result == int(SampleDecoder::Result::TooLong));
    startReadyBatches();
    trimCache();
}

void SampleEngine::fail(quint64 id, bool tooLong)
{
    const auto it = m_voices.find(id);
    if (it == m_voices.end())
        return;
    SampleVoiceListener* listener = it->listener;
    const QString path = it->path.isEmpty() ? it->key : it->path;
    m_voices.erase(it);
    m_openPass.removeAll(id);
    // The rest of a chord sounds without it; the user hears once which
    // sound is missing (a sound too long for the engine is streamed
    // instead, and is not missing).
    if (!tooLong && !path.isEmpty())
        emit soundMissing(path);
    if (listener)
        listener->sampleFailed(tooLong);
}

void SampleEngine::trimCache()
{
    while (m_cachedBytes > kCacheBytes && m_cache.size() > 1) {
        auto oldest = m_cache.begin();
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        // Voices still sounding keep their own reference.
        m_cachedBytes -= oldest->sample->bytes();
        m_cache.erase(oldest);
    }
}

void SampleEngine::release(quint64 id)
{
    if (m_voices.remove(id) == 0)
        return;
    m_openPass.removeAll(id);
    m_mixer.stop(id);
}

void SampleEngine::setPaused(quint64 id, bool paused)
{
    const auto it = m_voices.find(id);
    if (it == m_voices.end())
        return;
    it->paused = paused;
    if (it->mixing) {
        m_mixer.setPaused(id, paused);
        if (!paused) {
            if (SampleOutput* output = m_output)
                QMetaObject::invokeMethod(output, [output] { output->wake(); }, Qt::QueuedConnection);
        }
    }
}

void SampleEngine::setVolume(quint64 id, int volume)
{
    const auto it = m_voices.find(id);
    if (it == m_voices.end())
        return;
    it->volume = volume;
    if (it->mixing)
        m_mixer.setGain(id, gainOf(volume));
}

void SampleEngine::seek(quint64 id, qint64 milliseconds)
{
    const auto it = m_voices.find(id);
    if (it == m_voices.end())
        return;
    it->offsetMs = std::max<qint64>(0, milliseconds);
    if (it->mixing)
        m_mixer.seek(id, framesOf(it->offsetMs, *it->sample));
}

qint64 SampleEngine::positionMs(quint64 id) const
{
    const auto it = m_voices.constFind(id);
    if (it == m_voices.constEnd())
        return 0;
    if (!it->mixing)
        return 0;
    const qint64 frames = m_mixer.position(id);
    return frames < 0 ? 0 : frames * 1000 / it->sample->rate();
}

int SampleEngine::waitingCount() const
{
    int n = m_openPass.size();
    for (const QVector<quint64>& batch : m_batches)
        n += batch.size();
    return n;
}

void SampleEngine::holdOutput()
{
    ensureOpen();
    if (m_holds++ > 0 || !m_output)
        return;
    SampleOutput* output = m_output;
    QMetaObject::invokeMethod(output, [output] { output->setKeepRunning(true); }, Qt::QueuedConnection);
}

void SampleEngine::releaseOutput()
{
    if (m_holds == 0 || --m_holds > 0 || !m_output)
        return;
    SampleOutput* output = m_output;
    QMetaObject::invokeMethod(output, [output] { output->setKeepRunning(false); }, Qt::QueuedConnection);
}

qint64 SampleEngine::frameAtClock(qint64 clockNs) const
{
    // Where the device said it was playing, carried on to clockNs at the
    // mixer's rate; the device says so every few milliseconds.
    if (m_output) {
        const SampleOutput::Playing playing = m_output->playing();
        if (playing.clockNs != 0)
            return playing.frame + (clockNs - playing.clockNs) * SoundSample::kRate / 1000000000;
    }
    const SampleMixer::Event block = m_mixer.lastBlock();
    if (block.frame < 0)
        return m_mixer.framesRendered();
    return block.frame + (clockNs - block.clockNs) * SoundSample::kRate / 1000000000;
}

QVector<qint16> SampleEngine::renderManually(int blocks)
{
    QVector<qint16> out;
    if (m_outputKind != Output::Manual || blocks <= 0)
        return out;
    constexpr int blockSamples = SampleMixer::kBlockFrames * SampleMixer::kChannels;
    out.resize(blocks * blockSamples);
    for (int b = 0; b < blocks; ++b)
        m_mixer.renderBlock(out.data() + b * blockSamples);
    return out;
}

void SampleEngine::leaveOut(quint64 id)
{
    const auto it = m_voices.find(id);
    if (it == m_voices.end())
        return;
    SampleVoiceListener* listener = it->listener;
    m_voices.erase(it);
    emit soundLeftOut(id);
    if (listener)
        listener->sampleEnded();
}

void SampleEngine::deliver()
{
    m_deliverQueued = false;
    for (const BeatTrack::Beat& beat : m_mixer.takeBeats())
        emit beatRendered(beat);
    const QVector<SampleMixer::Event> started = m_mixer.takeStarted();
    const QVector<SampleMixer::Event> ended = m_mixer.takeEnded();
    for (quint64 id : m_mixer.takeLeftOut())
        leaveOut(id);
    // Listeners may play or release sounds while being told; every id is
    // looked up afresh.
    for (const SampleMixer::Event& e : started) {
        const auto it = m_voices.constFind(e.id);
        if (it == m_voices.constEnd())
            continue;
        SampleVoiceListener* listener = it->listener;
        const qint64 duration = it->sample->durationMs();
        if (listener)
            listener->sampleStarted(duration);
        emit soundStarted(e.id, e.frame, e.clockNs);
    }
    for (const SampleMixer::Event& e : ended) {
        const auto it = m_voices.find(e.id);
        if (it == m_voices.end())
            continue;
        SampleVoiceListener* listener = it->listener;
        m_voices.erase(it);
        if (listener)
            listener->sampleEnded();
    }
}

// ---- Beats ------------------------------------------------------------------

int SampleEngine::addBeats(const QString& tickPath, const QString& bellPath)
{
    ensureOpen();
    const int track = m_mixer.addBeatTrack();
    const QPair<BeatTrack::Sound, QString> sounds[] = {{BeatTrack::Sound::Tick, tickPath},
                                                        {BeatTrack::Sound::Bell, bellPath}};
    for (const auto& [which, path] : sounds) {
        const QFileInfo info(path);
        const QString key = info.absoluteFilePath();
        const auto bad = m_failed.constFind(key);
        if (path.isEmpty() || !info.isFile()
            || (bad != m_failed.constEnd() && bad->size == info.size() && bad->modified == info.lastModified())) {
            // Told on the next turn, as a sound played would be.
            QPointer<SampleEngine> self(this);
            QMetaObject::invokeMethod(this, [self, path = path] {
                if (self)
                    emit self->soundMissing(path);
            }, Qt::QueuedConnection);
            continue;
        }
        const auto hit = m_cache.find(key);
        if (hit != m_cache.end() && hit->size == info.size() && hit->modified == info.lastModified()) {
            hit->lastUse = ++m_useCounter;
            m_mixer.setBeatSound(track, which, hit->sample);
            continue;
        }
        // Whole before it is handed over: a beat rendered again must sound
        // as it did the first time.
        m_beatSounds.append(BeatSound{track, which, key, path});
        request(key, path, info.size(), info.lastModified(), true);
    }
    return track;
}

void SampleEngine::giveBeatSounds(const QString& key, const std::shared_ptr<const SoundSample>& sample)
{
    for (int i = 0; i < m_beatSounds.size();) {
        const BeatSound s = m_beatSounds[i];
        if (s.key != key) {
            ++i;
            continue;
        }
        m_beatSounds.removeAt(i);
        if (sample)
            m_mixer.setBeatSound(s.track, s.which, sample);
        else
            emit soundMissing(s.path);
    }
}

void SampleEngine::setBeats(int track, const BeatTrack::Change& change)
{
    m_mixer.changeBeats(track, change);
    // A stream kept running renders the change with its next frames.
    if (SampleOutput* output = m_output)
        QMetaObject::invokeMethod(output, [output] { output->wake(); }, Qt::QueuedConnection);
}

void SampleEngine::removeBeats(int track)
{
    m_mixer.removeBeatTrack(track);
    m_beatSounds.erase(std::remove_if(m_beatSounds.begin(), m_beatSounds.end(),
                                      [track](const BeatSound& s) { return s.track == track; }),
                       m_beatSounds.end());
}

} // namespace QMMultiMedia
