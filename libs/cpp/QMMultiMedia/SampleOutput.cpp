#include "SampleOutput.h"

#include "AlsaOutput.h"
#include "PulseAudioOutput.h"
#include "SampleMixer.h"

#include <QTimer>

namespace QMMultiMedia {

namespace {

// The silent clock renders in short steps to stay close to real time.
constexpr int kTickMs = 5;
constexpr int kWatchMs = 100;

} // namespace

SampleOutput::SampleOutput(SampleMixer* mixer, bool useDevice, QObject* parent, int latencyMs)
    : QObject(parent)
    , m_mixer(mixer)
    , m_useDevice(useDevice)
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

QString SampleOutput::deviceName() const { return m_backend ? m_backend->name() : QString(); }

void SampleOutput::open()
{
    if (m_open)
        return;
    m_open = true;
    if (m_useDevice && startNext()) {
        emit opened(true);
        return;
    }
    switchToSilence();
    emit opened(false);
    if (m_useDevice)
        fallBack(QString());
}

bool SampleOutput::startNext()
{
    while (m_next < m_factories.size()) {
        std::unique_ptr<SampleBackend> backend = m_factories[m_next++]();
        if (!backend)
            continue;
        QString why;
        const bool started = backend->start(
            [this](qint16* out, int frames) {
                const qint64 droppable = m_mixer->render(out, frames);
                m_taken.fetch_add(frames, std::memory_order_relaxed);
                return droppable;
            },
            &why);
        if (!started) {
            m_reasons << tr("%1: %2").arg(backend->name(), why.isEmpty() ? tr("cannot be opened") : why);
            continue;
        }
        m_backend = std::move(backend);
        m_resting = false;
        m_lastTaken = m_taken.load();
        m_takenAtStart = m_lastTaken;
        m_sinceTaken.start();
        m_sinceStart.start();
        m_sinceSound.start();
        if (!m_watch) {
            m_watch = new QTimer(this);
            m_watch->setInterval(kWatchMs);
            connect(m_watch, &QTimer::timeout, this, &SampleOutput::watch);
        }
        m_watch->start();
        return true;
    }
    return false;
}

void SampleOutput::watch()
{
    if (!m_backend)
        return;
    QString why = m_backend->failure();
    const bool sounding = m_mixer->voiceCount() > 0 || m_keepRunning;
    const qint64 taken = m_taken.load();
    if (taken != m_lastTaken || !sounding || m_resting) {
        m_lastTaken = taken;
        m_sinceTaken.restart();
    }
    // Until it has taken half a second of sound, a new device has its
    // grace time to begin.
    const bool begun = taken - m_takenAtStart >= SoundSample::kRate / 2;
    if (why.isEmpty() && m_sinceTaken.elapsed() >= kStallMs && (begun || m_sinceStart.elapsed() >= kStartGraceMs))
        why = tr("it took no sound for a second");
    if (!why.isEmpty()) {
        m_reasons << tr("%1: %2").arg(m_backend->name(), why);
        fallBack(why);
        return;
    }
    // A device with nothing to play rests, so that the sound card may
    // sleep; the next sound wakes it.
    if (sounding)
        m_sinceSound.restart();
    else if (!m_resting && m_sinceSound.elapsed() >= kRestAfterMs) {
        m_resting = true;
        m_backend->setResting(true);
    }
}

void SampleOutput::fallBack(const QString& why)
{
    if (m_backend) {
        qWarning("Sound: %s failed (%s)", qPrintable(m_backend->name()), qPrintable(why));
        m_backend->stop();
        m_backend.reset();
    }
    if (startNext()) {
        qWarning("Sound: playing through %s", qPrintable(m_backend->name()));
        return;
    }
    if (m_watch)
        m_watch->stop();
    if (!m_clock) {
        switchToSilence();
        emit opened(false);
    }
    if (!m_told) {
        m_told = true;
        emit unavailable(m_reasons.join(QStringLiteral("; ")));
    }
}

void SampleOutput::switchToSilence()
{
    if (!m_clock) {
        m_clock = new QTimer(this);
        m_clock->setTimerType(Qt::PreciseTimer);
        m_clock->setInterval(kTickMs);
        connect(m_clock, &QTimer::timeout, this, &SampleOutput::tick);
    }
    wake();
}

void SampleOutput::wake()
{
    if (m_backend) {
        if (m_resting) {
            m_resting = false;
            m_sinceSound.restart();
            m_backend->setResting(false);
        } else if (m_mixer->cutInWaiting()) {
            m_backend->soundWaiting();
        }
        return;
    }
    if (!m_clock || m_clock->isActive())
        return;
    m_since.start();
    m_framesSince = 0;
    m_clock->start();
    tick();
}

void SampleOutput::tick()
{
    // Blocks are rendered when their time has come; an idle mixer stops the
    // clock until wake().
    const qint64 due = m_since.nsecsElapsed() * SoundSample::kRate / 1000000000;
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

void SampleOutput::close()
{
    if (m_watch)
        m_watch->stop();
    if (m_backend) {
        m_backend->stop();
        m_backend.reset();
    }
    if (m_clock)
        m_clock->stop();
    m_open = false;
}

} // namespace QMMultiMedia
