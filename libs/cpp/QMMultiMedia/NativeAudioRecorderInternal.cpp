#include "NativeAudioRecorderInternal.h"

namespace QMMultiMedia {

NativeAudioRecorderInternal::NativeAudioRecorderInternal(QObject* parent)
    : QObject(parent)
{
}

void NativeAudioRecorderInternal::slotStart(QString) {}
void NativeAudioRecorderInternal::slotStop() {}
void NativeAudioRecorderInternal::slotSuspend() {}
void NativeAudioRecorderInternal::slotResume() {}

} // namespace QMMultiMedia

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program using this class links none of the sound platform.
#include "moc_NativeAudioRecorderInternal.cpp"
