// The sound measures the generators, the tests and the loudness benchmark
// share: the weighting follows a broadcast meter's curve at any rate, a
// short sound is summed with the silence after it, the loudness table's
// readings fed a sample at a time are the figures the tests read off a held
// sound, and a file the table cannot read is reported, not read as silence.

#include "SignalMeasures.h"
#include "SoundFileLevels.h"
#include "WavFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// A sine of `amplitude` for `seconds`, appended to s.
void appendTone(sound::Samples& s, double frequency, double amplitude, double seconds)
{
    const size_t start = s.samples.size();
    const size_t n = size_t(std::lround(seconds * s.rate));
    for (size_t i = 0; i < n; ++i)
        s.samples.push_back(amplitude * std::sin(2 * sound::kPi * frequency * double(start + i) / s.rate));
}

void appendSilence(sound::Samples& s, double seconds)
{
    s.samples.resize(s.samples.size() + size_t(std::lround(seconds * s.rate)), 0.0);
}

sound::Samples tone(int rate, double frequency, double amplitude, double seconds)
{
    sound::Samples s;
    s.rate = rate;
    appendTone(s, frequency, amplitude, seconds);
    return s;
}

} // namespace

class tst_SignalMeasures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The weighted level against the plain one, once the filters have
    // settled: rumble counts far less, the presence range about 4 dB more,
    // the middle nearly as it is; the same at every rate a file may have.
    void weightingFollowsTheMetersCurve_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("lowestDb");
        QTest::addColumn<double>("highestDb");
        for (int rate : {44100, 48000}) {
            const QString at = QString(" at %1 Hz").arg(rate);
            QTest::newRow(qPrintable("rumble 20 Hz" + at)) << rate << 20.0 << -16.0 << -10.0;
            QTest::newRow(qPrintable("bass 100 Hz" + at)) << rate << 100.0 << -2.0 << 0.0;
            QTest::newRow(qPrintable("middle 1 kHz" + at)) << rate << 1000.0 << 0.0 << 1.5;
            QTest::newRow(qPrintable("presence 10 kHz" + at)) << rate << 10000.0 << 3.5 << 4.5;
        }
    }

    void weightingFollowsTheMetersCurve()
    {
        QFETCH(int, rate);
        QFETCH(double, frequency);
        QFETCH(double, lowestDb);
        QFETCH(double, highestDb);
        const sound::Samples plain = tone(rate, frequency, 0.5, 2.0);
        const sound::Samples weighted{sound::weighted(plain), rate};
        const double db = sound::decibels(sound::rms(weighted, 0.5, 2.0) / sound::rms(plain, 0.5, 2.0));
        QVERIFY2(db >= lowestDb && db <= highestDb, qPrintable(QString("%1 dB").arg(db, 0, 'f', 2)));
    }

    // The ear sums 400 ms: a tenth of a second of a tone reads a quarter of
    // the held tone's energy (6 dB less), and a sound is as loud as its
    // loudest stretch, not its first one nor its average.
    void momentaryLoudnessSumsTheLoudest400Ms()
    {
        const double held = sound::momentaryLoudness(tone(44100, 1000, 0.5, 1.0));
        const double click = sound::momentaryLoudness(tone(44100, 1000, 0.5, 0.1));
        QVERIFY2(std::fabs(sound::decibels(click / held) + 6.02) < 0.2,
                 qPrintable(QString("%1 dB").arg(sound::decibels(click / held), 0, 'f', 2)));

        sound::Samples swell = tone(44100, 1000, 0.05, 1.0);
        appendTone(swell, 1000, 0.5, 0.5);
        appendSilence(swell, 0.5);
        const double swellDb = sound::decibels(sound::momentaryLoudness(swell) / held);
        QVERIFY2(std::fabs(swellDb) < 0.2, qPrintable(QString("%1 dB from the loud part alone").arg(swellDb, 0, 'f', 2)));
    }

    // The loudness table reads files a sample at a time; its readings are
    // the figures the other tests take from a whole sound in memory.
    void levelMeterReadsAsTheHeldMeasures_data()
    {
        QTest::addColumn<double>("quietSeconds"); // a quiet lead-in before the tone
        QTest::addColumn<double>("toneSeconds");
        QTest::addColumn<double>("silenceSeconds");
        QTest::newRow("held note") << 0.0 << 2.0 << 0.0;
        QTest::newRow("click shorter than the ear's sum") << 0.0 << 0.09 << 0.0;
        QTest::newRow("exactly one second") << 0.0 << 1.0 << 0.0;
        QTest::newRow("swell after the first second") << 1.2 << 0.6 << 0.3;
    }

    void levelMeterReadsAsTheHeldMeasures()
    {
        QFETCH(double, quietSeconds);
        QFETCH(double, toneSeconds);
        QFETCH(double, silenceSeconds);
        sound::Samples s = tone(44100, 220, 0.02, quietSeconds);
        appendTone(s, 3000, 0.4, toneSeconds);
        appendSilence(s, silenceSeconds);
        sound::LevelMeter meter(s.rate);
        for (double v : s.samples)
            meter.add(v);
        QCOMPARE(meter.count(), s.samples.size());
        QCOMPARE(meter.firstSecondRms(), sound::rms(s, 0, 1.0));
        QCOMPARE(meter.weightedFirstSecond(), sound::weightedLoudness(s, 1.0));
        QCOMPARE(meter.peak(), sound::peak(s));
        QCOMPARE(meter.momentary(), sound::momentaryLoudness(s));
    }

    // A header that gives a rate of a few hertz is a broken file, not a
    // reason to divide by zero.
    void brokenRatesAreSurvived_data()
    {
        QTest::addColumn<int>("rate");
        QTest::newRow("50 Hz") << 50;
        QTest::newRow("1 Hz") << 1;
    }

    void brokenRatesAreSurvived()
    {
        QFETCH(int, rate);
        sound::LevelMeter meter(rate);
        for (int i = 0; i < 500; ++i)
            meter.add(i % 2 ? 0.25 : -0.25);
        QCOMPARE(meter.count(), size_t(500));
        QCOMPARE(meter.peak(), 0.25);
        QVERIFY(std::isfinite(meter.firstSecondRms()));
        (void)meter.momentary();
    }

    // The file reader measures the first channel, and says why it read
    // nothing rather than giving silence's levels.
    void readsFilesOrSaysWhyNot_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("peak");
        QTest::newRow("missing file") << QByteArray() << false << 0.0;
        QTest::newRow("text, not sound") << QByteArray("tick,bell\n") << false << 0.0;
        QTest::newRow("header without frames")
            << wav::make(44100, 1, 16, 0, [](int, int) { return qint16(0); }) << false << 0.0;
        // Left at half scale, right at full: the table reads the left.
        QTest::newRow("stereo, first channel")
            << wav::make(44100, 2, 16, 4410, [](int, int channel) { return qint16(channel == 0 ? 16384 : -32768); })
            << true << 0.5;
    }

    void readsFilesOrSaysWhyNot()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        QFETCH(double, peak);
        const QString path = m_dir.filePath(QString(QTest::currentDataTag()).replace(' ', '_') + ".wav");
        if (!content.isEmpty())
            QVERIFY(wav::write(path, content));
        const sound::FileLevels levels = sound::readFileLevels(QFile::encodeName(path).toStdString(), false);
        QCOMPARE(levels.error.empty(), readable);
        if (readable) {
            QCOMPARE(levels.meter.count(), size_t(4410));
            QCOMPARE(levels.meter.peak(), peak);
            QCOMPARE(levels.meter.firstSecondRms(), peak);
        }
    }
};

QTEST_GUILESS_MAIN(tst_SignalMeasures)
#include "tst_SignalMeasures.moc"
