#pragma once

#include "AudioEncodingSettings.h"

#include <QObject>
#include <QStringList>

namespace QMMultiMedia {

class NativeAudioRecorderInternal;

// The recorder's interface: where to write and how to encode. This build
// has no recording back end, so starting, stopping, suspending and resuming
// do nothing and finished() never comes.
class NativeAudioRecorder : public QObject
{
    Q_OBJECT
public:
    explicit NativeAudioRecorder(QObject* parent = nullptr);

    QString outputLocation() const;
    void setOutputLocation(const QString& location);
    AudioEncodingSettings encodingSettings() const;
    void setEncodingSettings(const AudioEncodingSettings& settings);

    int state() const;
    qint64 duration() const;
    static QStringList availableInputs();
    static QString defaultInput();
    void setInput(const QString& input);

signals:
    void finished();

public slots:
    void slotStart();
    void slotStart(QString file);
    void slotStop();
    void slotSuspend();
    void slotResume();

private:
    NativeAudioRecorderInternal* m_internal = nullptr;
    QString m_outputLocation;
    AudioEncodingSettings m_settings;
};

} // namespace QMMultiMedia
