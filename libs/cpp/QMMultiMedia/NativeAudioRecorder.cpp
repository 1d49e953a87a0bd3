#include "NativeAudioRecorder.h"

#include "NativeAudioRecorderInternal.h"

namespace QMMultiMedia {

NativeAudioRecorder::NativeAudioRecorder(QObject* parent)
    : QObject(parent)
    , m_internal(new NativeAudioRecorderInternal(this))
{
    connect(m_internal, SIGNAL(finished()), this, SIGNAL(finished()));
}

QString NativeAudioRecorder::outputLocation() const { return m_outputLocation; }
void NativeAudioRecorder::setOutputLocation(const QString& location) { m_outputLocation = location; }
AudioEncodingSettings NativeAudioRecorder::encodingSettings() const { return m_settings; }
void NativeAudioRecorder::setEncodingSettings(const AudioEncodingSettings& settings) { m_settings = settings; }

int NativeAudioRecorder::state() const { return 0; }
qint64 NativeAudioRecorder::duration() const { return 0; }
QStringList NativeAudioRecorder::availableInputs() { return QStringList(); }
QString NativeAudioRecorder::defaultInput() { return QString(); }
void NativeAudioRecorder::setInput(const QString&) {}

void NativeAudioRecorder::slotStart() {}
void NativeAudioRecorder::slotStart(QString file) { m_outputLocation = file; }
void NativeAudioRecorder::slotStop() {}
void NativeAudioRecorder::slotSuspend() {}
void NativeAudioRecorder::slotResume() {}

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_NativeAudioRecorder.cpp"
