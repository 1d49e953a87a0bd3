#pragma once

#include <QObject>
#include <QString>

namespace QMMultiMedia {

// A developer's launcher for the LAME MP3 encoder: encodes "test.wav" of the
// per-user folder at a constant 8 kbit/s with "test.png" as its picture into
// "test.mp3" beside it. The encoder runs detached; nothing is reported.
class LameCoder : public QObject
{
public:
    explicit LameCoder(QObject* parent = nullptr);

    void start();

private:
    QString m_unused;
};

} // namespace QMMultiMedia
