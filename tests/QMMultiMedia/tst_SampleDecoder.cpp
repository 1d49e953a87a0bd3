#include "WavFixture.h"

#include <QMMultiMedia/SampleDecoder.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using QMMultiMedia::SampleDecoder;
using QMMultiMedia::SoundSample;

namespace {

struct Outcome
{
    int calls = 0;
    SampleDecoder::Result result = SampleDecoder::Result::Failed;
    std::shared_ptr<const SoundSample> sample;
};

} // namespace

class tst_SampleDecoder : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void layoutsBecomeMixerPcm_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("expectedChannels");
        QTest::newRow("mono 16-bit 44.1 kHz") << 44100 << 1 << 16 << 1;
        QTest::newRow("stereo 16-bit 44.1 kHz") << 44100 << 2 << 16 << 2;
        // Converted only to a fully named format: stereo.
        QTest::newRow("mono 8-bit 44.1 kHz") << 44100 << 1 << 8 << 2;
        QTest::newRow("mono 16-bit 22.05 kHz") << 22050 << 1 << 16 << 1;
        QTest::newRow("stereo 16-bit 48 kHz") << 48000 << 2 << 16 << 2;
    }

    void layoutsBecomeMixerPcm()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bits);
        QFETCH(int, expectedChannels);
        // Half a second of a 441 Hz tone, the right channel inverted.
        const int frames = rate / 2;
        const QString file = dir.filePath(QString("tone-%1-%2-%3.wav").arg(rate).arg(channels).arg(bits));
        QVERIFY(wav::write(file, wav::make(rate, channels, bits, frames, [rate](int f, int c) {
            const double v = 16000 * std::sin(2 * M_PI * 441.0 * f / rate);
            return qint16(std::lround(c == 0 ? v : -v));
        })));

        Outcome out;
        SampleDecoder decoder([&](const QString& key, SampleDecoder::Result r,
                                  std::shared_ptr<const SoundSample> s) {
            QCOMPARE(key, QString("tone"));
            ++out.calls;
            out.result = r;
            out.sample = s;
        });
        decoder.decode("tone", file, true);
        QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 15000);
        QCOMPARE(int(out.result), int(SampleDecoder::Result::Decoded));
        const SoundSample& s = *out.sample;
        QCOMPARE(s.channels(), expectedChannels);
        QVERIFY2(std::abs(s.frames() - 22050) <= 2, qPrintable(QString::number(s.frames())));
        QCOMPARE(s.durationMs(), 500);
        // The tone is still there, at its pitch: 100 frames per period at
        // the mixer's rate, whatever the file's rate.
        const qint16* d = s.data();
        const int c = s.channels();
        const int at = 2025; // a quarter period after a zero crossing
        QVERIFY2(std::abs(d[at * c] - 16000) < 16000 / (bits == 8 ? 20 : 100), qPrintable(QString::number(d[at * c])));
        QVERIFY(std::abs(d[(at + 50) * c] + 16000) < 16000 / (bits == 8 ? 20 : 100));
        if (channels == 2)
            QVERIFY(std::abs(d[at * 2 + 1] + d[at * 2]) < 400);
    }

    void badInputFailsOnce_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("text") << QByteArray("no sound here\n").repeated(100);
        QTest::newRow("header only") << wav::make(44100, 1, 16, 0, [](int, int) { return qint16(0); });
    }

    void badInputFailsOnce()
    {
        QFETCH(QByteArray, content);
        const QString file = dir.filePath(QString("bad-%1.wav").arg(QTest::currentDataTag()));
        if (!content.isEmpty())
            QVERIFY(wav::write(file, content));
        Outcome out;
        SampleDecoder decoder([&](const QString&, SampleDecoder::Result r, std::shared_ptr<const SoundSample> s) {
            ++out.calls;
            out.result = r;
            out.sample = s;
        });
        decoder.decode("bad", file, false);
        QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 15000);
        QCOMPARE(int(out.result), int(SampleDecoder::Result::Failed));
        QVERIFY(!out.sample);
        QTest::qWait(100);
        QCOMPARE(out.calls, 1);
    }

    void longSoundIsNotKept()
    {
        // Above the limit by a few seconds; 8 kHz keeps the file small.
        const int seconds = int(SampleDecoder::kMaxFrames / SoundSample::kRate) + 5;
        const QString file = dir.filePath("long.wav");
        QVERIFY(wav::write(file, wav::make(8000, 1, 16, 8000 * seconds, [](int f, int) {
            return qint16((f % 80) * 200);
        })));
        Outcome out;
        SampleDecoder decoder([&](const QString&, SampleDecoder::Result r, std::shared_ptr<const SoundSample> s) {
            ++out.calls;
            out.result = r;
            out.sample = s;
        });
        decoder.decode("long", file, false);
        QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 30000);
        QCOMPARE(int(out.result), int(SampleDecoder::Result::TooLong));
        QVERIFY(!out.sample);
    }
};

QTEST_GUILESS_MAIN(tst_SampleDecoder)
#include "tst_SampleDecoder.moc"
