#include "AlsaOutput.h"

#include "RealtimeLinux.h"
#include "SampleMixer.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <alsa/asoundlib.h>

#include <chrono>

#include <pthread.h>

namespace QMMultiMedia {

namespace {

QString alsaError(int error) { return QString::fromUtf8(snd_strerror(error)); }

} // namespace

AlsaOutput::AlsaOutput(const QString& device, int latencyMs)
    : m_device(device)
    , m_latencyMs(latencyMs > 0 ? latencyMs : kLatencyMs)
{
}

AlsaOutput::~AlsaOutput() { stop(); }

QString AlsaOutput::name() const { return QStringLiteral("ALSA"); }

void AlsaOutput::fail(const QString& why)
{
    {
        QMutexLocker lock(&m_failureLock);
        if (m_failure.isEmpty())
            m_failure = why;
    }
    if (m_state.exchange(State::Away) != State::Away)
        notifyState();
}

QString AlsaOutput::failure() const
{
    QMutexLocker lock(&m_failureLock);
    return m_failure;
}

bool AlsaOutput::start(Source* source, QString* why)
{
    stop();
    {
        QMutexLocker lock(&m_failureLock);
        m_failure.clear();
    }
    m_source = source;
    // Opened without blocking: a device held by another program answers
    // "busy" at once instead of holding the engine.
    int error = snd_pcm_open(&m_pcm, m_device.toUtf8().constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    // A device that is a sound server's own plugin (PulseAudio's or
    // PipeWire's) is no way around that server: it is away, or plays
    // already through the program's own stream.
    if (error >= 0 && snd_pcm_type(m_pcm) == SND_PCM_TYPE_IOPLUG) {
        if (why)
            *why = QCoreApplication::translate("QMMultiMedia::SampleOutput", "its default device plays through the sound server");
        snd_pcm_close(m_pcm);
        m_pcm = nullptr;
        return false;
    }
    if (error >= 0)
        error = snd_pcm_set_params(m_pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                   SampleMixer::kChannels, SoundSample::kRate, 1, m_latencyMs * 1000);
    snd_pcm_uframes_t buffer = 0, period = 0;
    if (error >= 0)
        error = snd_pcm_get_params(m_pcm, &buffer, &period);
    if (error < 0) {
        if (why)
            *why = QCoreApplication::translate("QMMultiMedia::SampleOutput", "no sound card could be opened (%1)")
                       .arg(alsaError(error));
        if (m_pcm)
            snd_pcm_close(m_pcm);
        m_pcm = nullptr;
        return false;
    }
    m_periodFrames = int(std::max<snd_pcm_uframes_t>(period, 32));
    m_stop = false;
    m_state = State::Ready;
    m_thread = std::thread([this] { run(); });
    return true;
}

void AlsaOutput::setActive(bool active)
{
    m_active = active;
    State expected = active ? State::Ready : State::Playing;
    if (m_state.compare_exchange_strong(expected, active ? State::Playing : State::Ready))
        notifyState();
}

void AlsaOutput::cutIn()
{
    // What the device holds and may still be taken back, less a period
    // for the time the rewrite takes, is rendered again from where the
    // waiting sound begins.
    const snd_pcm_sframes_t rewindable = snd_pcm_rewindable(m_pcm);
    const qint64 written = m_source->writeFrame();
    const qint64 from = m_source->rewindFor(written - std::max<qint64>(0, rewindable - m_periodFrames));
    if (from >= written)
        return;
    const snd_pcm_sframes_t back = snd_pcm_rewind(m_pcm, snd_pcm_uframes_t(written - from));
    // The device took back less than asked: the frames it kept are
    // rendered again and dropped, so its position and the mixer's agree.
    qint64 keep = written - from - std::max<snd_pcm_sframes_t>(0, back);
    QVector<qint16> scratch(m_periodFrames * SampleMixer::kChannels);
    while (keep > 0) {
        const int n = int(std::min<qint64>(keep, m_periodFrames));
        m_source->render(scratch.data(), n);
        keep -= n;
    }
}

void AlsaOutput::run()
{
    pthread_setname_np(pthread_self(), kThreadName);
    RealtimeLinux::raiseThisThread(QStringLiteral("ALSA"));
    QVector<qint16> block(m_periodFrames * SampleMixer::kChannels);
    bool prepared = true;
    // The device's first report after it (re)started is a timing of its own.
    bool fresh = true;
    while (!m_stop.load()) {
        if (m_resting.load() || !m_active.load()) {
            if (prepared) {
                snd_pcm_drop(m_pcm);
                prepared = false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (!prepared) {
            snd_pcm_prepare(m_pcm);
            prepared = true;
            fresh = true;
        }
        if (m_cutIn.exchange(false))
            cutIn();
        // Woken when a period fits, or every 100 ms to look at m_stop.
        const int waited = snd_pcm_wait(m_pcm, 100);
        snd_pcm_sframes_t room = snd_pcm_avail_update(m_pcm);
        if (waited < 0 || room < 0) {
            const int error = snd_pcm_recover(m_pcm, waited < 0 ? waited : int(room), 1);
            if (error < 0) {
                fail(alsaError(error));
                return;
            }
            continue;
        }
        snd_pcm_sframes_t delay = 0;
        if (snd_pcm_delay(m_pcm, &delay) == 0) {
            m_source->playingAt(m_source->writeFrame() - delay,
                                std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count(),
                                fresh);
            fresh = false;
        }
        while (room >= m_periodFrames && !m_stop.load()) {
            m_source->render(block.data(), m_periodFrames);
            const snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, block.constData(), m_periodFrames);
            if (written < 0) {
                // An underrun: the frames rendered are dropped, the device
                // starts again.
                const int error = snd_pcm_recover(m_pcm, int(written), 1);
                if (error < 0) {
                    fail(alsaError(error));
                    return;
                }
                break;
            }
            room -= written;
        }
    }
}

void AlsaOutput::setResting(bool resting) { m_resting = resting; }

void AlsaOutput::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_pcm) {
        snd_pcm_drop(m_pcm);
        snd_pcm_close(m_pcm);
        m_pcm = nullptr;
    }
    m_resting = false;
    m_active = false;
}

} // namespace QMMultiMedia
