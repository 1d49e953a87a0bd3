#pragma once

#include <QIODevice>
#include <QVector>

namespace QMMultiMedia {

class SampleMixer;

// The mixer as an endless read-only stream of 16-bit stereo frames, for an
// audio output in pull mode. Reads are served block by block, so sounds still
// begin on block boundaries whatever sizes the output asks for.
class MixerStream : public QIODevice
{
    Q_OBJECT
public:
    explicit MixerStream(SampleMixer* mixer, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    SampleMixer* m_mixer;
    QVector<qint16> m_block;
    int m_used; // samples of m_block already handed out
};

} // namespace QMMultiMedia
