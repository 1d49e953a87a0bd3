#include "SampleOutput.h"

#include "MixerStream.h"
#include "SampleMixer.h"

#include <QAudioDeviceInfo>
#include <QAudioOutput>
#include <QTimer>

namespace QMMultiMedia {

namespace {

// The silent clock renders in short steps to stay close to real time.
constexpr int kTickMs = 5;

} // namespace

SampleOutput::SampleOutput(SampleMixer* mixer, bool useDevice, QObject* parent)
    : QObject(parent)
    , m_mixer(mixer)
    , m_useDevice(useDevice)
    , m_scratch(SampleMixer::kBlockFrames * SampleMixer::kChannels)
{
}

SampleOutput::~SampleOutput() { close(); }

void SampleOutput::open()
{
    if (m_open)
        return;
    m_open = true;
    if (m_useDevice && openDevice()) {
        emit opened(true);
        return;
    }
    switchToSilence();
    emit opened(false);
}

bool SampleOutput::openDevice()
{
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setSampleRate(SoundSample::kRate);
    format.setChannelCount(SampleMixer::kChannels);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    if (!device.isFormatSupported(format))
        return false;
    m_audio = new QAudioOutput(device, format, this);
    m_audio->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    m_stream = new MixerStream(m_mixer, this);
    m_stream->open(QIODevice::ReadOnly);
    m_audio->start(m_stream);
    if (m_audio->error() != QAudio::NoError || m_audio->state() == QAudio::StoppedState) {
        delete m_audio;
        m_audio = nullptr;
        delete m_stream;
        m_stream = nullptr;
        return false;
    }
    connect(m_audio, &QAudioOutput::stateChanged, this, [this](QAudio::State state) {
        // A device that goes away (server stopped, card unplugged) must not
        // leave sounds hanging that will never end.
        if (state == QAudio::StoppedState && m_audio && m_audio->error() != QAudio::NoError)
            switchToSilence();
    });
    return true;
}

void SampleOutput::switchToSilence()
{
    if (m_audio) {
        m_audio->disconnect(this);
        m_audio->stop();
        m_audio->deleteLater();
        m_audio = nullptr;
    }
    if (m_stream) {
        m_stream->deleteLater();
        m_stream = nullptr;
    }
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
    if (m_audio) {
        m_audio->disconnect(this);
        m_audio->stop();
        delete m_audio;
        m_audio = nullptr;
    }
    delete m_stream;
    m_stream = nullptr;
    if (m_clock)
        m_clock->stop();
    m_open = false;
}

} // namespace QMMultiMedia
