#include "SampleOutput.h"

#include "AlsaOutput.h"
#include "PulseAudioOutput.h"
#include "SampleMixer.h"
#include "SoundTrace.h"

#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace QMMultiMedia {

namespace {

// The silent clock renders in short steps to stay close to real time.
constexpr int kTickMs = 5;
constexpr int kWatchMs = 100;

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SampleOutput::SampleOutput(SampleMixer* mixer, bool useDevice, QObject* parent, int latencyMs)
    : QObject(parent)
    , m_mixer(mixer)
    , m_useDevice(useDevice)
    , m_latencyMs(latencyMs)
    , m_scratch(SampleMixer::kBlockFrames * SampleMixer::kChannels)
{
    m_factories = {
        [latencyMs] { return std::unique_ptr<SampleBackend>(new PulseAudioOutput(latencyMs)); },
        [latencyMs] { return std::unique_ptr<SampleBackend>(new AlsaOutput(QStringLiteral("default"), latencyMs)); },
    };
}

SampleOutput::~SampleOutput() { close(); }

void SampleOutput::setBackends(QVector<BackendFactory> backends)
{
    if (!m_open)
        m_factories = std::move(backends);
}

QString SampleOutput::deviceName() const { return m_current ? m_current->name() : QString(); }

// ---- What the device renders from ------------------------------------------

void SampleOutput::render(qint16* out, int frames) { m_mixer->render(out, frames); }

qint64 SampleOutput::writeFrame() const { return m_mixer->framesRendered(); }

bool SampleOutput::cutInWaiting() const { return m_mixer->cutInWaiting(); }

qint64 SampleOutput::rewindFor(qint64 earliest) { return m_mixer->rewindFor(earliest); }

void SampleOutput::playingAt(qint64 frame, qint64 clockNs, bool fresh)
{
    // The device's word is followed, but only so fast: between two reports
    // the mapping moves at the mixer's rate, give or take 1 %. A device
    // whose clock runs apart is followed within seconds, while a report
    // that stands still for a moment (a server held up, a stream it plays
    // late) neither stops the metronome's faces nor makes them jump. A
    // timing that begins anew (another device, stream or sink, a sink
    // resumed), or one far off, is taken at its word: followed at 1 %, an
    // error of a tenth of a second would last ten seconds, every beat
    // placed by it too late for its frame.
    if (SoundTrace::enabled())
        SoundTrace::note(SoundTrace::Heard, frame, m_mixer->framesRendered());
    QMutexLocker lock(&m_playingLock);
    if (fresh || m_playing.clockNs == 0 || clockNs <= m_playing.clockNs) {
        m_playing = Playing{frame, clockNs};
        publish(m_playing);
        return;
    }
    const qint64 elapsed = clockNs - m_playing.clockNs;
    const qint64 predicted = m_playing.frame + elapsed * SoundSample::kRate / 1000000000;
    const qint64 error = frame - predicted;
    if (std::abs(error) > SoundSample::kRate / 2) {
        m_playing = Playing{frame, clockNs};
        publish(m_playing);
        return;
    }
    const qint64 slew = std::max<qint64>(1, elapsed * SoundSample::kRate / 100 / 1000000000);
    m_playing = Playing{predicted + std::clamp(error, -slew, slew), clockNs};
    publish(m_playing);
}

qint64 SampleOutput::keptFrameAt(qint64 clockNs) const
{
    const Playing last = playing();
    if (last.clockNs <= 0 || clockNs - last.clockNs > qint64(kKeptTimingMs) * 1000000)
        return -1;
    return last.frame + (clockNs - last.clockNs) * SoundSample::kRate / 1000000000;
}

void SampleOutput::publish(const Playing& playing)
{
    // Written into the slot the readers are not told of, then that slot is
    // named: a reader only ever meets a slot being written if it was held
    // up over two whole reports.
    Slot& slot = m_slots[1 - m_published.load(std::memory_order_relaxed)];
    const quint64 version = slot.version.load(std::memory_order_relaxed);
    slot.version.store(version + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    slot.frame.store(playing.frame, std::memory_order_relaxed);
    slot.clockNs.store(playing.clockNs, std::memory_order_relaxed);
    slot.version.store(version + 2, std::memory_order_release);
    m_published.store(int(&slot - m_slots), std::memory_order_release);
}

SampleOutput::Playing SampleOutput::playing() const
{
    for (;;) {
        const Slot& slot = m_slots[m_published.load(std::memory_order_acquire)];
        const quint64 version = slot.version.load(std::memory_order_acquire);
        if (version & 1)
            continue;
        const Playing playing{slot.frame.load(std::memory_order_relaxed), slot.clockNs.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        if (slot.version.load(std::memory_order_relaxed) == version)
            return playing;
    }
}

// ---- Choosing the way -------------------------------------------------------

SampleBackend* SampleOutput::backend(int index)
{
    if (index >= int(m_ways.size()))
        return nullptr;
    if (!m_ways[size_t(index)] && !m_failed[size_t(index)]) {
        m_ways[size_t(index)] = m_factories[index]();
        if (SampleBackend* way = m_ways[size_t(index)].get()) {
            m_names[index] = way->name();
            // Told on the device's thread; looked at on this one.
            QPointer<SampleOutput> self(this);
            way->setStateNotifier([self] {
                if (self)
                    QMetaObject::invokeMethod(self, [self] {
                        if (self)
                            self->update();
                    }, Qt::QueuedConnection);
            });
        }
    }
    return m_ways[size_t(index)].get();
}

void SampleOutput::open()
{
    if (m_open)
        return;
    m_open = true;
    m_gaveUp = false;
    if (!m_watch) {
        m_watch = new QTimer(this);
        m_watch->setInterval(kWatchMs);
        connect(m_watch, &QTimer::timeout, this, &SampleOutput::watch);
    }
    m_watch->start();
    m_sinceSound.start();
    if (!m_useDevice) {
        startSilence();
        emit opened(false);
        return;
    }
    m_ways.clear();
    m_ways.resize(size_t(m_factories.size()));
    m_failed.assign(size_t(m_factories.size()), false);
    m_names = m_reasons = QVector<QString>(m_factories.size()).toList();
    m_primary = nullptr;
    if (SampleBackend* first = backend(0); first && first->reconnects()) {
        QString why;
        if (first->start(this, &why)) {
            m_primary = first;
            m_awaySince.start();
        } else {
            m_reasons[0] = why;
            m_failed[0] = true;
            m_ways[0].reset();
        }
    }
    update();
}

void SampleOutput::update()
{
    if (!m_open || !m_useDevice)
        return;
    // The server is there: it plays, whatever played meanwhile.
    if (m_primary) {
        const SampleBackend::State state = m_primary->state();
        if (state == SampleBackend::State::Ready || state == SampleBackend::State::Playing) {
            m_awaySince.invalidate();
            if (m_current != m_primary)
                activate(m_primary);
            return;
        }
        if (m_current == m_primary) {
            m_nudgeable = nullptr;
            // Just gone: the mixer keeps time on the silent clock while the
            // server is connected to again.
            qCWarning(lcSoundDevice, "Sound: %s went away (%s); waiting for it", qPrintable(m_primary->name()),
                     qPrintable(m_primary->failure()));
            m_current->setActive(false);
            m_current = nullptr;
            m_deviceLeft = true;
        }
        if (!m_awaySince.isValid())
            m_awaySince.start();
    }
    // Another way that still plays goes on until the server returns.
    if (m_current) {
        if (m_current->state() != SampleBackend::State::Away)
            return;
        qCWarning(lcSoundDevice, "Sound: %s failed (%s)", qPrintable(m_current->name()),
                  qPrintable(m_current->failure()));
        for (size_t i = 0; i < m_ways.size(); ++i) {
            if (m_ways[i].get() == m_current) {
                m_reasons[int(i)] = m_current->failure();
                m_current->stop();
                m_failed[i] = true;
                m_ways[i].reset();
            }
        }
        m_current = nullptr;
        m_deviceLeft = true;
    }
    keepTime();
    if (m_primary && m_awaySince.elapsed() < m_waitMs)
        return;
    if (tryFallbacks())
        return;
    giveUp();
}

bool SampleOutput::tryFallbacks()
{
    for (int i = 0; i < int(m_ways.size()); ++i) {
        SampleBackend* way = backend(i);
        if (!way || way == m_primary)
            continue;
        QString why;
        if (way->state() == SampleBackend::State::Opening && !way->start(this, &why)) {
            m_reasons[i] = why;
            m_failed[size_t(i)] = true;
            m_ways[size_t(i)].reset();
            continue;
        }
        if (way->state() == SampleBackend::State::Away) {
            m_reasons[i] = way->failure();
            way->stop();
            m_failed[size_t(i)] = true;
            m_ways[size_t(i)].reset();
            continue;
        }
        if (way->state() == SampleBackend::State::Opening)
            return true; // still opening: looked at again when it tells
        activate(way);
        return true;
    }
    return false;
}

void SampleOutput::giveUp()
{
    if (!m_gaveUp) {
        m_gaveUp = true;
        emit opened(false);
    }
    if (m_told)
        return;
    m_told = true;
    QStringList reasons;
    for (int i = 0; i < m_factories.size(); ++i) {
        if (m_ways[size_t(i)] && m_ways[size_t(i)].get() == m_primary) {
            const QString why = m_primary->failure();
            reasons << tr("%1: %2").arg(m_primary->name(), why.isEmpty() ? tr("the sound server is away") : why);
            continue;
        }
        if (m_failed[size_t(i)] && !m_names[i].isEmpty())
            reasons << tr("%1: %2").arg(m_names[i], m_reasons[i].isEmpty() ? tr("cannot be opened") : m_reasons[i]);
    }
    emit unavailable(reasons.join(QStringLiteral("; ")));
}

void SampleOutput::activate(SampleBackend* device)
{
    leaveCurrent();
    stopSilence();
    m_current = device;
    m_gaveUp = false;
    m_resting = false;
    m_sinceSound.restart();
    m_mixer->setRewriting(device->rewrites());
    device->setResting(false);
    device->setActive(true);
    if (device != m_primary) {
        // The other ways are tried afresh the next time the server goes.
        qCWarning(lcSoundDevice, "Sound: playing through %s", qPrintable(device->name()));
    } else {
        m_failed.assign(m_failed.size(), false);
        for (size_t i = 0; i < m_ways.size(); ++i) {
            if (m_ways[i] && m_ways[i].get() != m_primary) {
                m_ways[i]->stop();
                m_ways[i].reset();
            }
        }
    }
    if (device == m_primary)
        m_nudgeable = device;
    emit opened(true);
    if (m_told) {
        m_told = false;
        emit available();
    }
    if (m_mixer->cutInWaiting())
        device->soundWaiting();
}

void SampleOutput::leaveCurrent()
{
    m_nudgeable = nullptr;
    if (!m_current)
        return;
    m_current->setActive(false);
    if (m_current != m_primary) {
        for (size_t i = 0; i < m_ways.size(); ++i) {
            if (m_ways[i].get() == m_current) {
                m_ways[i]->stop();
                m_ways[i].reset();
            }
        }
    }
    m_current = nullptr;
}

void SampleOutput::watch()
{
    update();
    if (!m_current)
        return;
    // A device with nothing to play rests, so that the sound card may
    // sleep; the next sound wakes it. Resting or slow to wake, it is not
    // taken for gone.
    const bool sounding = m_mixer->voiceCount() > 0 || m_keepRunning;
    if (sounding)
        m_sinceSound.restart();
    else if (!m_resting && m_sinceSound.elapsed() >= kRestAfterMs) {
        m_resting = true;
        m_nudgeable = nullptr;
        m_current->setResting(true);
    }
}

// ---- The silent clock -------------------------------------------------------

void SampleOutput::keepTime()
{
    // The sounds keep their time while nothing plays; at the very start
    // they wait for the server instead, which is there in a moment.
    const bool serverOpening = m_primary && m_primary->state() == SampleBackend::State::Opening;
    if (!m_useDevice || !serverOpening || m_mixer->framesRendered() > 0)
        startSilence();
    m_deviceLeft = false;
}

void SampleOutput::startSilence()
{
    if (!m_clock) {
        m_clock = new QTimer(this);
        m_clock->setTimerType(Qt::PreciseTimer);
        m_clock->setInterval(kTickMs);
        connect(m_clock, &QTimer::timeout, this, &SampleOutput::tick);
    }
    m_mixer->setRewriting(false);
    if (m_clock->isActive() || (m_mixer->voiceCount() == 0 && !m_keepRunning && !m_mixer->cutInWaiting()))
        return;
    m_since.start();
    // A device that has just left was heard some way behind what it had
    // been given: the silent clock goes on from the frame it would be
    // hearing now, not from the last one it was given, so the sounds (a
    // metronome's grid) keep the time they were heard on rather than jump
    // ahead by what the device held, and a device that comes back takes
    // up from there. A clock started for a sound after a pause begins at
    // that sound.
    const qint64 rendered = m_mixer->framesRendered();
    const qint64 kept = m_deviceLeft ? keptFrameAt(steadyNs()) : -1;
    m_clockBase = kept >= 0 ? kept : rendered;
    m_framesSince = rendered - m_clockBase;
    m_freshClock = true;
    m_clock->start();
    tick();
}

void SampleOutput::stopSilence()
{
    if (m_clock)
        m_clock->stop();
}

void SampleOutput::wake()
{
    if (m_current) {
        if (m_resting) {
            m_resting = false;
            m_sinceSound.restart();
            m_current->setResting(false);
            if (m_current == m_primary)
                m_nudgeable = m_current;
        }
        if (m_mixer->cutInWaiting())
            m_current->soundWaiting();
        return;
    }
    if (m_open)
        keepTime();
}

void SampleOutput::tick()
{
    // Blocks are rendered when their time has come; an idle mixer stops the
    // clock until wake().
    const qint64 due = m_since.nsecsElapsed() * SoundSample::kRate / 1000000000;
    playingAt(m_clockBase + due, steadyNs(), m_freshClock);
    m_freshClock = false;
    while (m_framesSince <= due) {
        m_mixer->renderBlock(m_scratch.data());
        m_framesSince += SampleMixer::kBlockFrames;
    }
    if (m_mixer->voiceCount() == 0 && !m_keepRunning)
        m_clock->stop();
}

void SampleOutput::setKeepRunning(bool keep)
{
    m_keepRunning = keep;
    if (keep)
        wake();
}

void SampleOutput::nudge()
{
    // The server lives as long as the output is open; the pointer is
    // cleared on this output's thread before it could go.
    if (SampleBackend* server = m_nudgeable.load())
        server->soundWaiting();
}

void SampleOutput::close()
{
    m_nudgeable = nullptr;
    if (m_watch)
        m_watch->stop();
    stopSilence();
    for (auto& way : m_ways) {
        if (way)
            way->stop();
    }
    m_ways.clear();
    m_current = nullptr;
    m_primary = nullptr;
    m_open = false;
}

} // namespace QMMultiMedia
