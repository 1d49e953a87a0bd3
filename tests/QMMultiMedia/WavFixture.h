#pragma once

// Small PCM WAV files written by the tests themselves, with content chosen so
// that the mixed output shows exactly which sound is heard at every frame.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <functional>

namespace wav {

inline void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// value(frame, channel) gives each sample as 16 bits; 8-bit files store its
// top byte.
inline QByteArray make(int rate, int channels, int bits, int frames,
                       const std::function<qint16(int, int)>& value)
{
    QByteArray data;
    for (int f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const qint16 v = value(f, c);
            if (bits == 8)
                data.append(char(quint8((v >> 8) + 128)));
            else
                put16(data, quint16(v));
        }
    }
    QByteArray out("RIFF");
    put32(out, quint32(36 + data.size()));
    out.append("WAVEfmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, quint16(channels));
    put32(out, quint32(rate));
    put32(out, quint32(rate * channels * bits / 8));
    put16(out, quint16(channels * bits / 8));
    put16(out, quint16(bits));
    out.append("data");
    put32(out, quint32(data.size()));
    out.append(data);
    return out;
}

inline bool write(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A mono 44.1 kHz sound holding one level for its whole length.
inline bool writeLevel(const QString& path, qint16 level, int frames)
{
    return write(path, make(44100, 1, 16, frames, [level](int, int) { return level; }));
}

// A quiet mono 44.1 kHz square wave (441 Hz), audible wherever it plays.
inline bool writeSquare(const QString& path, int frames)
{
    return write(path, make(44100, 1, 16, frames, [](int f, int) {
        return qint16((f / 50) % 2 ? 3000 : -3000);
    }));
}

} // namespace wav
