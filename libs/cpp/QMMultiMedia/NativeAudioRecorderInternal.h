#pragma once

#include <QObject>
#include <QString>

namespace QMMultiMedia {

// The platform side of the recorder. This build records nothing: every
// operation is empty and finished() is never emitted.
class NativeAudioRecorderInternal : public QObject
{
    Q_OBJECT
public:
    explicit NativeAudioRecorderInternal(QObject* parent = nullptr);

signals:
    void finished();

public slots:
    void slotStart(QString file);
    void slotStop();
    void slotSuspend();
    void slotResume();
};

} // namespace QMMultiMedia
