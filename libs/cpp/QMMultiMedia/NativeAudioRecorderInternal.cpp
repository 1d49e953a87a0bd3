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
