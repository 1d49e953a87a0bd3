#pragma once

// Writes short sounds for tests that play or measure audio, so that no
// binary fixture lives in the repository.

#include <QDataStream>
#include <QFile>
#include <QString>

#include <cmath>

// A mono 16-bit PCM WAV file of `ms` milliseconds holding a quiet 440 Hz tone.
inline bool writeTestWav(const QString& path, int ms, int rate = 8000)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const quint32 frames = quint32(qint64(rate) * ms / 1000);
    const quint32 dataBytes = frames * 2;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 i = 0; i < frames; ++i)
        out << qint16(2000 * std::sin(2 * M_PI * 440 * double(i) / rate));
    return out.status() == QDataStream::Ok;
}
