// The metronome's tick and bell as a player would check them: plain PCM the
// mixer takes as it is, sounding from the very first frame (the beat's time
// is the file's start), with room for both at once, the bell a little louder
// than the tick, the tick short and the bell ringing out to silence within a
// second, no click at the end. How loud the tick is beside the note samples
// is part of the table of every sound's loudness (tst_SampleLoudness).

#include "SignalMeasures.h"

#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

// The file's header as written, and its samples to measure.
struct Wav : sound::Samples
{
    QString error;
    int format = 0;
    int channels = 0;
    int bits = 0;
};

Wav readWav(const QString& path)
{
    Wav wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        wav.error = "cannot open " + path;
        return wav;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        wav.error = "not a RIFF WAVE file";
        return wav;
    }
    const auto u16 = [&](int at) { return int(qFromLittleEndian<quint16>(bytes.constData() + at)); };
    const auto u32 = [&](int at) { return qint64(qFromLittleEndian<quint32>(bytes.constData() + at)); };
    int at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = u32(at + 4);
        const int body = at + 8;
        if (body + size > bytes.size()) {
            wav.error = "chunk runs past the end";
            return wav;
        }
        if (id == "fmt ") {
            wav.format = u16(body);
            wav.channels = u16(body + 2);
            wav.rate = int(u32(body + 4));
            wav.bits = u16(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || wav.bits != 16 || wav.channels != 1) {
                wav.error = "not 16-bit mono";
                return wav;
            }
            for (qint64 i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(qint16(u16(body + int(i))) / 32768.0);
            return wav;
        }
        at = body + int(size) + int(size & 1);
    }
    wav.error = "no data chunk";
    return wav;
}

QString soundPath(const char* name) { return QStringLiteral(STRUMVALE_RESOURCES_DIR "/") + name; }

using sound::decibels;
using sound::rms;

// Frequency of the strongest component in the first 40 ms, by a plain DFT
// over a 20 Hz grid (enough to tell a click's band from a bell's).
double strongestFrequency(const Wav& wav)
{
    const int n = std::min<int>(int(wav.samples.size()), wav.rate * 40 / 1000);
    double best = 0;
    double bestFreq = 0;
    for (double f = 200; f < 8000; f += 20) {
        double re = 0;
        double im = 0;
        for (int i = 0; i < n; ++i) {
            re += wav.samples[size_t(i)] * std::cos(2 * M_PI * f * i / wav.rate);
            im += wav.samples[size_t(i)] * std::sin(2 * M_PI * f * i / wav.rate);
        }
        const double m = re * re + im * im;
        if (m > best) {
            best = m;
            bestFreq = f;
        }
    }
    return bestFreq;
}

} // namespace

class tst_MetronomeSounds : public QObject
{
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void startsAtTheFirstFrame_data();
    void startsAtTheFirstFrame();
    void tickIsShortAndBellRingsOutWithinASecond();
    void tickAndBellAreDifferentSounds();
    void tickIntoARingingBellDoesNotClip();
    void bellAccentsTheTick();
};

void tst_MetronomeSounds::format_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tick") << "tick.wav";
    QTest::newRow("bell") << "bell.wav";
}

void tst_MetronomeSounds::format()
{
    QFETCH(QString, name);
    const Wav wav = readWav(soundPath(qPrintable(name)));
    QVERIFY2(wav.error.isEmpty(), qPrintable(wav.error));
    QCOMPARE(wav.format, 1); // PCM
    QCOMPARE(wav.channels, 1);
    QCOMPARE(wav.rate, 44100);
    QCOMPARE(wav.bits, 16);
    // Peaks at most -3 dBFS, with room for a tick and a bell at once.
    const double peakDb = decibels(sound::peak(wav));
    QVERIFY2(peakDb < -2.5, qPrintable(QString::number(peakDb)));
    // No click at the end: the last millisecond is practically silent.
    const double end = wav.seconds();
    const double endDb = decibels(rms(wav, end - 0.001, end));
    QVERIFY2(endDb < -60, qPrintable(QString::number(endDb)));
}

void tst_MetronomeSounds::startsAtTheFirstFrame_data() { format_data(); }

void tst_MetronomeSounds::startsAtTheFirstFrame()
{
    QFETCH(QString, name);
    const Wav wav = readWav(soundPath(qPrintable(name)));
    QVERIFY2(wav.error.isEmpty(), qPrintable(wav.error));
    // No lead-in: sound within the first frames, and at most a 1 ms fade-in
    // before the sound is at full strength (half its peak reached).
    const double peak = sound::peak(wav);
    int firstAudible = -1;
    int firstHalfPeak = -1;
    for (int i = 0; i < int(wav.samples.size()); ++i) {
        const double v = std::fabs(wav.samples[size_t(i)]);
        if (firstAudible < 0 && v > peak * 0.01)
            firstAudible = i;
        if (firstHalfPeak < 0 && v > peak * 0.5)
            firstHalfPeak = i;
    }
    QVERIFY2(firstAudible >= 0 && firstAudible <= 3, qPrintable(QString::number(firstAudible)));
    QVERIFY2(firstHalfPeak >= 0 && firstHalfPeak <= 44 + 30, qPrintable(QString::number(firstHalfPeak)));
}

void tst_MetronomeSounds::tickIsShortAndBellRingsOutWithinASecond()
{
    const Wav tick = readWav(soundPath("tick.wav"));
    const Wav bell = readWav(soundPath("bell.wav"));
    QVERIFY2(tick.error.isEmpty() && bell.error.isEmpty(), qPrintable(tick.error + bell.error));
    QVERIFY2(tick.seconds() < 0.1, qPrintable(QString::number(tick.seconds())));
    QVERIFY2(bell.seconds() <= 1.0, qPrintable(QString::number(bell.seconds())));
    // A bell, not a click: still clearly ringing a third of a second in,
    // and fading, not cut off.
    QVERIFY(decibels(rms(bell, 0.30, 0.35)) > -40);
    QVERIFY(rms(bell, 0.6, 0.65) < rms(bell, 0.3, 0.35));
}

void tst_MetronomeSounds::tickAndBellAreDifferentSounds()
{
    const Wav tick = readWav(soundPath("tick.wav"));
    const Wav bell = readWav(soundPath("bell.wav"));
    QVERIFY2(tick.error.isEmpty() && bell.error.isEmpty(), qPrintable(tick.error + bell.error));
    // A bright bell sounds well above a kilohertz; the two voices centre
    // on different pitches.
    const double bellFreq = strongestFrequency(bell);
    const double tickFreq = strongestFrequency(tick);
    QVERIFY2(bellFreq > 1000, qPrintable(QString::number(bellFreq)));
    QVERIFY2(std::fabs(bellFreq - tickFreq) > 200,
             qPrintable(QString("%1 %2").arg(bellFreq).arg(tickFreq)));
}

void tst_MetronomeSounds::tickIntoARingingBellDoesNotClip()
{
    const Wav tick = readWav(soundPath("tick.wav"));
    const Wav bell = readWav(soundPath("bell.wav"));
    QVERIFY2(tick.error.isEmpty() && bell.error.isEmpty(), qPrintable(tick.error + bell.error));
    // At the fastest tempo, 208 a minute, the tick after an accent comes
    // while the bell still rings.
    const size_t offset = size_t(std::lround(44100 * 60.0 / 208));
    double peak = 0;
    for (size_t i = 0; i < bell.samples.size(); ++i) {
        const double t = i >= offset && i - offset < tick.samples.size() ? tick.samples[i - offset] : 0;
        peak = std::max(peak, std::fabs(bell.samples[i] + t));
    }
    QVERIFY2(peak < 1.0, qPrintable(QString::number(peak)));
}

void tst_MetronomeSounds::bellAccentsTheTick()
{
    // Heard as the ear sums short sounds (weighted, over the loudest
    // 400 ms), the bell on the first beat is an accent a little above the
    // tick, not a blast.
    const Wav tick = readWav(soundPath("tick.wav"));
    const Wav bell = readWav(soundPath("bell.wav"));
    QVERIFY2(tick.error.isEmpty() && bell.error.isEmpty(), qPrintable(tick.error + bell.error));
    const double tickDb = decibels(sound::momentaryLoudness(tick));
    const double bellDb = decibels(sound::momentaryLoudness(bell));
    QVERIFY2(bellDb - tickDb >= 1.0 && bellDb - tickDb <= 5.0,
             qPrintable(QString("bell %1 dB against the tick").arg(bellDb - tickDb, 0, 'f', 1)));
}

QTEST_GUILESS_MAIN(tst_MetronomeSounds)
#include "tst_MetronomeSounds.moc"
