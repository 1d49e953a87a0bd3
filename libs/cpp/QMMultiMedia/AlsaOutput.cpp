#include "AlsaOutput.h"

#include "SampleMixer.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <alsa/asoundlib.h>

#include <chrono>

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
    QMutexLocker lock(&m_failureLock);
    if (m_failure.isEmpty())
        m_failure = why;
}

QString AlsaOutput::failure() const
{
    QMutexLocker lock(&m_failureLock);
    return m_failure;
}

bool AlsaOutput::start(const Render& render, QString* why)
{
    stop();
    {
        QMutexLocker lock(&m_failureLock);
        m_failure.clear();
    }
    m_render = render;
    // Opened without blocking: a device held by another program answers
    // "busy" at once instead of holding the engine.
    int error = snd_pcm_open(&m_pcm, m_device.toUtf8().constData(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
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
    m_thread = std::thread([this] { run(); });
    return true;
}

void AlsaOutput::run()
{
    preferRenderingThread();
    QVector<qint16> block(m_periodFrames * SampleMixer::kChannels);
    bool prepared = true;
    while (!m_stop.load()) {
        if (m_resting.load()) {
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
        }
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
        while (room >= m_periodFrames && !m_stop.load()) {
            m_render(block.data(), m_periodFrames);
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
}

} // namespace QMMultiMedia
