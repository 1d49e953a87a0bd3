// The banjo note samples the build synthesises: all there, each really
// sounding its note, of the agreed length and format, starting and ending in
// silence.

#include <QAudioDecoder>
#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

const QStringList kNotes = {"Cd3", "D3", "Dd3", "E3", "F3", "Fd3", "G3", "Gd3", "A3", "Ad3",
                            "B3",  "C4", "Cd4", "D4", "Dd4", "E4", "F4", "Fd4", "G4", "Gd4",
                            "A4",  "Ad4", "B4", "C5", "Cd5", "D5", "Dd5", "E5", "F5", "Fd5",
                            "G5",  "Gd5", "A5", "Ad5", "B5", "C6", "Cd6"};

QString samplePath(const QString& note)
{
    return QStringLiteral(STRUMVALE_RESOURCES_DIR) + "/banjo_440_" + note + ".mp3";
}

struct Decoded
{
    std::vector<double> samples; // first channel, -1 to 1
    int sampleRate = 0;
    int channels = 0;
    QString error;
};

void appendBuffer(const QAudioBuffer& buffer, Decoded& out)
{
    const QAudioFormat format = buffer.format();
    out.sampleRate = format.sampleRate();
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

Decoded decode(const QString& path)
{
    Decoded out;
    QAudioDecoder decoder;
    decoder.setSourceFilename(path);
    QObject::connect(&decoder, &QAudioDecoder::bufferReady,
                     [&] { appendBuffer(decoder.read(), out); });
    QSignalSpy finished(&decoder, &QAudioDecoder::finished);
    QSignalSpy failed(&decoder, QOverload<QAudioDecoder::Error>::of(&QAudioDecoder::error));
    decoder.start();
    for (int i = 0; i < 100 && finished.isEmpty() && failed.isEmpty(); ++i)
        finished.wait(100);
    if (!failed.isEmpty())
        out.error = decoder.errorString();
    else if (finished.isEmpty())
        out.error = "decoding did not finish";
    return out;
}

// The fundamental by the YIN method (cumulative mean normalised difference)
// over a stretch of the ringing string.
double fundamental(const std::vector<double>& x, int rate, int start, int length)
{
    const int minLag = rate / 2000;
    const int maxLag = rate / 60;
    if (start + length + maxLag + 1 > static_cast<int>(x.size()))
        return 0;
    std::vector<double> d(maxLag + 2, 0.0);
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (int i = start; i < start + length; ++i) {
            const double diff = x[i] - x[i + lag];
            sum += diff * diff;
        }
        d[lag] = sum;
    }
    std::vector<double> cmnd(maxLag + 2, 1.0);
    double running = 0;
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        running += d[lag];
        cmnd[lag] = running > 0 ? d[lag] * lag / running : 1.0;
    }
    int best = -1;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (cmnd[lag] < 0.15) {
            while (lag + 1 <= maxLag && cmnd[lag + 1] < cmnd[lag])
                ++lag;
            best = lag;
            break;
        }
    }
    if (best < 0)
        return 0;
    // Parabolic interpolation between the neighbouring lags.
    const double a = cmnd[best - 1], b = cmnd[best], c = cmnd[best + 1];
    const double denom = a - 2 * b + c;
    const double shift = denom != 0 ? 0.5 * (a - c) / denom : 0;
    return rate / (best + shift);
}

double peak(const std::vector<double>& x, size_t from, size_t to)
{
    double p = 0;
    for (size_t i = from; i < to && i < x.size(); ++i)
        p = std::max(p, std::fabs(x[i]));
    return p;
}

} // namespace

class tst_NoteSamples : public QObject
{
    Q_OBJECT

private slots:
    void everyNoteIsThere()
    {
        QCOMPARE(kNotes.size(), 37);
        for (const QString& note : kNotes) {
            const QFileInfo info(samplePath(note));
            QVERIFY2(info.isFile() && info.size() > 4000, qPrintable(info.filePath()));
        }
        QVERIFY(!QFileInfo::exists(samplePath("C3")));
    }

    void soundsItsNote_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("frequency");
        QTest::newRow("A3") << "A3" << 220.0;
        QTest::newRow("D4") << "D4" << 293.6648;
        QTest::newRow("G4") << "G4" << 391.9954;
        QTest::newRow("lowest C#3") << "Cd3" << 138.5913;
        QTest::newRow("highest C#6") << "Cd6" << 1108.7305;
    }

    void soundsItsNote()
    {
        QFETCH(QString, note);
        QFETCH(double, frequency);
        const Decoded sound = decode(samplePath(note));
        QVERIFY2(sound.error.isEmpty(), qPrintable(sound.error));
        QCOMPARE(sound.channels, 1);
        QCOMPARE(sound.sampleRate, 44100);

        const double seconds = double(sound.samples.size()) / sound.sampleRate;
        QVERIFY2(seconds >= 1.5 && seconds <= 2.1, qPrintable(QString::number(seconds)));

        // Measured twice, early and late in the ring, so a drifting or
        // wrongly tuned string shows.
        for (double at : {0.15, 0.6}) {
            const double f = fundamental(sound.samples, sound.sampleRate,
                                         int(at * sound.sampleRate), sound.sampleRate / 5);
            QVERIFY2(std::fabs(f / frequency - 1) < 0.01,
                     qPrintable(QString("%1 Hz at %2 s, expected %3 Hz").arg(f).arg(at).arg(frequency)));
        }

        // Audible, and without a click: silence at both ends.
        QVERIFY(peak(sound.samples, 0, sound.samples.size()) > 0.2);
        const size_t edge = sound.sampleRate / 200; // 5 ms
        QVERIFY(peak(sound.samples, 0, edge) < 0.005);
        QVERIFY(peak(sound.samples, sound.samples.size() - edge, sound.samples.size()) < 0.005);
    }
};

QTEST_GUILESS_MAIN(tst_NoteSamples)
#include "tst_NoteSamples.moc"
