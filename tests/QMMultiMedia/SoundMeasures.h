#pragma once

// Listens to note samples the way a musician's tools would: decodes them
// through Qt's decoder (the media back end the program plays them with) and
// reads the build's lists of samples; the measures of pitch, onset, level,
// decay and spectrum are the ones the generators and benchmarks share.

#include "SignalMeasures.h"
#include "TableFile.h"

#include <QAudioDecoder>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <vector>

namespace sound {

struct Decoded : Samples
{
    int channels = 0;
    QString error;
};

inline void appendBuffer(const QAudioBuffer& buffer, Decoded& out)
{
    const QAudioFormat format = buffer.format();
    out.rate = format.sampleRate();
    out.channels = format.channelCount();
    const int frames = buffer.frameCount();
    const int channels = format.channelCount();
    if (format.sampleType() == QAudioFormat::SignedInt && format.sampleSize() == 16) {
        const qint16* data = buffer.constData<qint16>();
        for (int i = 0; i < frames; ++i)
            out.samples.push_back(data[i * channels] / 32768.0);
    } else if (format.sampleType() == QAudioFormat::Float && format.sampleSize() == 32) {
        const float* data = buffer.constData<float>();
        for (int i = 0; i < frames; ++i)
            out.samples.push_back(data[i * channels]);
    } else {
        out.error = "unexpected sample format";
    }
}

// Decodes a whole file as the program's media back end does.
inline Decoded decode(const QString& path)
{
    Decoded out;
    QAudioDecoder decoder;
    decoder.setSourceFilename(path);
    QObject::connect(&decoder, &QAudioDecoder::bufferReady,
                     [&] { appendBuffer(decoder.read(), out); });
    QSignalSpy finished(&decoder, &QAudioDecoder::finished);
    QSignalSpy failed(&decoder, QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error));
    decoder.start();
    for (int i = 0; i < 200 && finished.isEmpty() && failed.isEmpty(); ++i)
        finished.wait(100);
    if (!failed.isEmpty())
        out.error = decoder.errorString();
    else if (finished.isEmpty())
        out.error = "decoding did not finish";
    else if (out.samples.empty())
        out.error = "no audio";
    return out;
}

// ---- Levels of the generated files -----------------------------------------

// A file's levels, kept by the test that decodes every file so that the
// level tests after it decode none again. A level meter's plain RMS and a
// loudness meter's weighted one disagree most at the ends of a range (a low
// bass note is mostly fundamental, which the weighting discounts), so both
// are held to the same limits.
struct Level
{
    double plainHalf = 0; // RMS over the first half second
    double plain = 0;     // ... and over the first second
    double loudness = 0;  // weighted RMS over the first second
    double peak = 0;
};

inline Level levelOf(const Samples& s)
{
    return {rms(s, 0, 0.5), rms(s, 0, 1.0), weightedLoudness(s, 1.0), peak(s)};
}

inline QHash<QString, Level>& levelCache()
{
    static QHash<QString, Level> cache;
    return cache;
}

// The levels of a file from the cache, decoding it where no test has.
inline bool cachedLevel(const QString& path, Level* level, QString* error)
{
    if (!levelCache().contains(path)) {
        const Decoded s = decode(path);
        if (!s.error.isEmpty()) {
            *error = QFileInfo(path).fileName() + ": " + s.error;
            return false;
        }
        levelCache().insert(path, levelOf(s));
    }
    *level = levelCache().value(path);
    return true;
}

// The quietest and the loudest of named levels, and how far apart they lie.
struct Spread
{
    QString quietest, loudest;
    double db = 0;
};

inline Spread spreadOf(const QMap<QString, double>& levels)
{
    Spread out;
    if (levels.isEmpty())
        return out;
    out.quietest = out.loudest = levels.firstKey();
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        if (it.value() < levels.value(out.quietest))
            out.quietest = it.key();
        if (it.value() > levels.value(out.loudest))
            out.loudest = it.key();
    }
    out.db = decibels(levels.value(out.loudest) / levels.value(out.quietest));
    return out;
}

// ---- Note names and the list of samples the build makes -------------------

inline QString noteFileName(int midi)
{
    static const char* const names[] = {"C", "Cd", "D", "Dd", "E", "F", "Fd", "G", "Gd", "A", "Ad", "B"};
    return QString(names[midi % 12]) + QString::number(midi / 12 - 1);
}

inline int midiOf(const QString& name)
{
    for (int midi = 12; midi < 120; ++midi)
        if (noteFileName(midi) == name)
            return midi;
    return -1;
}

struct SampleSet
{
    QString prefix;
    QString voice;
    int a4 = 0;
    int lowest = 0;  // MIDI numbers
    int highest = 0;

    QString fileName(int midi) const
    {
        return prefix + "_" + QString::number(a4) + "_" + noteFileName(midi) + ".mp3";
    }
};

// The data rows of a table of the build's (comments and the column names
// left out), split at commas; false when it cannot be read.
inline bool readTable(const QString& path, QList<QStringList>* rows)
{
    tables::Table table;
    QString error;
    if (!tables::readTable(path, &table, &error))
        return false;
    for (const tables::Row& row : table.rows)
        *rows << row.cells;
    return true;
}

// ... empty when it cannot be read.
inline QList<QStringList> readTableRows(const QString& path)
{
    QList<QStringList> rows;
    readTable(path, &rows);
    return rows;
}

// The rows of the build's sample list; empty with `error` set when the list
// cannot be read.
inline std::vector<SampleSet> readSampleList(const QString& path, QString* error)
{
    QList<QStringList> rows;
    if (!readTable(path, &rows)) {
        *error = "cannot read " + path;
        return {};
    }
    std::vector<SampleSet> sets;
    for (const QStringList& f : rows) {
        SampleSet set;
        if (f.size() == 5) {
            set.prefix = f[0];
            set.voice = f[1];
            set.a4 = f[2].toInt();
            set.lowest = midiOf(f[3]);
            set.highest = midiOf(f[4]);
        }
        if (set.prefix.isEmpty() || set.a4 <= 0 || set.lowest < 0 || set.highest < set.lowest) {
            *error = "bad row: " + f.join(',');
            return {};
        }
        sets.push_back(set);
    }
    return sets;
}

} // namespace sound
