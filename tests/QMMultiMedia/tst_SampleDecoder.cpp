/*
 * Runs SampleDecoder on real files: a test writes a WAV into a temporary folder or takes a banjo
 * MP3 from the resources, passes its path to decode(), then lets the event loop turn until the
 * callback has reported. Playable is an interim report; Decoded, Failed and TooLong are final, and
 * only final ones are counted. The callbacks write into locals captured by reference, which the
 * test bodies read once the count has reached 1.
 */
#include "WavFixture.h"

#include <QMMultiMedia/SampleDecoder.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using QMMultiMedia::SampleDecoder;
using QMMultiMedia::SoundSample;

namespace {

struct Outcome
{
    int calls = 0;
    // Starts as Failed, so a result of Failed means something only after calls has been seen to be
    // 1.
    SampleDecoder::Result result = SampleDecoder::Result::Failed;
    std::shared_ptr<const SoundSample> sample;
};

} // namespace

class tst_SampleDecoder : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void layoutsAreKeptCompact_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::newRow("mono 16-bit 44.1 kHz") << 44100 << 1 << 16;
        QTest::newRow("stereo 16-bit 44.1 kHz") << 44100 << 2 << 16;
        QTest::newRow("mono 8-bit 44.1 kHz") << 44100 << 1 << 8;
        QTest::newRow("mono 16-bit 22.05 kHz") << 22050 << 1 << 16;
        QTest::newRow("stereo 16-bit 48 kHz") << 48000 << 2 << 16;
    }

    void layoutsAreKeptCompact()
    {
        // Whatever the file holds is kept as 16 bits at its own rate, mono
        // where it is mono: half the memory of stereo at the mixer's rate.
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bits);
        // Half a second of a 441 Hz tone, the right channel inverted.
        const int frames = rate / 2;
        // Rate, channels and bits all go into the name because the rows share one folder; no row
        // can read another's tone.
        const QString file = dir.filePath(QString("tone-%1-%2-%3.wav").arg(rate).arg(channels).arg(bits));
        QVERIFY(wav::write(file, wav::make(rate, channels, bits, frames, [rate](int f, int c) {
            const double v = 16000 * std::sin(2 * M_PI * 441.0 * f / rate);
            return qint16(std::lround(c == 0 ? v : -v));
        })));

        // Declared before the decoder, so it is destroyed after it and the captured reference
        // stays valid for the decoder's whole life.
        Outcome out;
        SampleDecoder decoder([&](const QString& key, SampleDecoder::Result r,
                                  std::shared_ptr<const SoundSample> s) {
            QCOMPARE(key, QString("tone"));
            if (r == SampleDecoder::Result::Playable)
                return;
            ++out.calls;
            out.result = r;
            out.sample = s;
        });
        decoder.decode("tone", file, true);
        QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 15000);
        QCOMPARE(int(out.result), int(SampleDecoder::Result::Decoded));
        const SoundSample& s = *out.sample;
        QVERIFY(s.complete());
        QCOMPARE(s.channels(), channels);
        QCOMPARE(s.rate(), rate);
        QCOMPARE(s.frames(), qint64(frames));
        // Two bytes per sample whatever the file's width: half a second of 8-bit mono at 44100
        // gives 22050 * 1 * 2 = 44100 bytes, twice what the file spends on it.
        QCOMPARE(s.bytes(), qint64(frames) * channels * 2);
        QCOMPARE(s.durationMs(), 500);
        // The tone is still there, at its pitch: 20.25 periods in it is at
        // its crest, half a period later at its trough.
        const qint16* d = s.data();
        // At 44100 a period is 100 frames, so the crest is at frame 2025 and the trough 50 later;
        // at 48000 they round to 2204 and 54.
        const int at = int(std::lround(20.25 * rate / 441.0));
        const int half = int(std::lround(0.5 * rate / 441.0));
        // One 8-bit step is 256 in 16-bit units, more than the 160 allowed for 16-bit files, so
        // 8-bit ones get 800.
        const int tolerance = 16000 / (bits == 8 ? 20 : 100);
        QVERIFY2(std::abs(d[at * channels] - 16000) < tolerance, qPrintable(QString::number(d[at * channels])));
        QVERIFY(std::abs(d[(at + half) * channels] + 16000) < tolerance);
        // Samples are interleaved, left first; the inverted right one must cancel the left, which
        // a copy of the left channel would not.
        if (channels == 2)
            QVERIFY(std::abs(d[at * 2 + 1] + d[at * 2]) < 400);
    }

    void noteIsPlayableBeforeItIsDecoded()
    {
        // A banjo note as the build makes it: offered after its first
        // stretch, then completed in place, mono at the file's rate.
        const QString note = QStringLiteral(STRUMVALE_RESOURCES_DIR "/banjo_440_G3.mp3");
        QVERIFY(QFile::exists(note));
        std::shared_ptr<const SoundSample> playable, decoded;
        qint64 framesWhenOffered = -1;
        int calls = 0;
        SampleDecoder decoder([&](const QString&, SampleDecoder::Result r, std::shared_ptr<const SoundSample> s) {
            if (r == SampleDecoder::Result::Playable) {
                playable = s;
                // Read here, inside the callback, since the same sample goes on growing and would
                // later show its final length.
                framesWhenOffered = s->frames();
                QVERIFY(!decoded);
            } else {
                ++calls;
                QCOMPARE(int(r), int(SampleDecoder::Result::Decoded));
                decoded = s;
            }
        });
        decoder.decode("note", note, true);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 15000);
        QVERIFY(playable);
        // Compares the pointers, not the sound: the object offered early must be the one that was
        // completed.
        QCOMPARE(decoded, playable);
        QVERIFY(framesWhenOffered >= SampleDecoder::kFirstFrames);
        QVERIFY(decoded->complete());
        QCOMPARE(decoded->channels(), 1);
        QCOMPARE(decoded->rate(), 44100);
        QVERIFY2(decoded->frames() > 44100, qPrintable(QString::number(decoded->frames())));
        QCOMPARE(decoded->bytes(), decoded->frames() * 2);
    }

    void badInputFailsOnce_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("text") << QByteArray("no sound here\n").repeated(100);
        // Zero frames still yield a header, so unlike the missing row this one does create a file.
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
            if (r == SampleDecoder::Result::Playable)
                return;
            ++out.calls;
            out.result = r;
            out.sample = s;
        });
        decoder.decode("bad", file, false);
        QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 15000);
        QCOMPARE(int(out.result), int(SampleDecoder::Result::Failed));
        QVERIFY(!out.sample);
        // A second report arriving late would go unnoticed without this wait, as the check above
        // passes at the first.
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
            if (r == SampleDecoder::Result::Playable)
                return;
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
