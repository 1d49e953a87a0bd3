#include <QMMultiMedia/SampleMixer.h>

#include <QtTest>

#include <algorithm>
#include <cmath>

using QMMultiMedia::SampleMixer;
using QMMultiMedia::SoundSample;

namespace {

constexpr int kBlock = SampleMixer::kBlockFrames;

std::shared_ptr<const SoundSample> level(qint16 value, int frames, int channels = 1)
{
    return std::make_shared<const SoundSample>(QVector<qint16>(frames * channels, value), channels);
}

// Renders blocks and returns the left channel.
QVector<int> renderLeft(SampleMixer& mixer, int blocks)
{
    QVector<qint16> block(kBlock * SampleMixer::kChannels);
    QVector<int> left;
    for (int b = 0; b < blocks; ++b) {
        mixer.renderBlock(block.data());
        for (int f = 0; f < kBlock; ++f)
            left.append(block[2 * f]);
    }
    return left;
}

int firstNonZero(const QVector<int>& v)
{
    for (int i = 0; i < v.size(); ++i) {
        if (v[i] != 0)
            return i;
    }
    return -1;
}

} // namespace

class tst_SampleMixer : public QObject
{
    Q_OBJECT

private slots:
    void soundsHandedOverTogetherBeginInTheSameBlock()
    {
        SampleMixer mixer;
        renderLeft(mixer, 3); // the stream is already running
        // Levels of distinct bits: the sum tells which sounds are heard.
        QVector<SampleMixer::Start> chord;
        const int lengths[] = {kBlock / 2, kBlock, 3 * kBlock + 7, 5};
        for (int i = 0; i < 4; ++i)
            chord.append({quint64(i + 1), level(qint16(1 << (i + 4)), lengths[i])});
        mixer.start(chord);
        const QVector<int> left = renderLeft(mixer, 6);
        // Everything begins at the first frame of the next block and each
        // sound lasts exactly its length.
        for (int i = 0; i < 4; ++i) {
            const int bit = 1 << (i + 4);
            int first = -1, count = 0;
            for (int f = 0; f < left.size(); ++f) {
                if (left[f] & bit) {
                    if (first < 0)
                        first = f;
                    ++count;
                }
            }
            QCOMPARE(first, 0);
            QCOMPARE(count, lengths[i]);
        }
        QCOMPARE(mixer.voiceCount(), 0);

        const auto started = mixer.takeStarted();
        const auto ended = mixer.takeEnded();
        QCOMPARE(started.size(), 4);
        QCOMPARE(ended.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(started[i].frame, qint64(3 * kBlock));
            QCOMPARE(started[i].clockNs, started[0].clockNs);
        }
        for (const auto& e : ended)
            QCOMPARE(e.frame, qint64(3 * kBlock + lengths[e.id - 1]));
    }

    void scheduledSoundBeginsOnItsFrame_data()
    {
        QTest::addColumn<qint64>("atFrame");
        QTest::addColumn<bool>("onlyOnItsFrame");
        QTest::addColumn<int>("expectedFirst"); // in the rendered stretch; -1: left out
        QTest::newRow("past: next block") << qint64(10) << false << 0;
        QTest::newRow("inside the next block") << qint64(2 * kBlock + 100) << false << 100;
        QTest::newRow("two blocks on") << qint64(4 * kBlock + 1) << false << 2 * kBlock + 1;
        // A beat must not sound late: once its frame is rendered, it is left out.
        QTest::newRow("keeping time, past") << qint64(2 * kBlock - 1) << true << -1;
        QTest::newRow("keeping time, first frame of the next block") << qint64(2 * kBlock) << true << 0;
        QTest::newRow("keeping time, ahead") << qint64(3 * kBlock + 5) << true << kBlock + 5;
    }

    void scheduledSoundBeginsOnItsFrame()
    {
        QFETCH(qint64, atFrame);
        QFETCH(bool, onlyOnItsFrame);
        QFETCH(int, expectedFirst);
        SampleMixer mixer;
        renderLeft(mixer, 2);
        SampleMixer::Start start{7, level(100, 1000)};
        start.atFrame = atFrame;
        start.onlyOnItsFrame = onlyOnItsFrame;
        const QVector<quint64> leftOut = mixer.start({start});
        const QVector<int> left = renderLeft(mixer, 6);
        if (expectedFirst < 0) {
            QCOMPARE(leftOut, QVector<quint64>{7});
            QVERIFY(std::all_of(left.begin(), left.end(), [](int v) { return v == 0; }));
            QVERIFY(mixer.takeStarted().isEmpty());
            QCOMPARE(mixer.voiceCount(), 0);
            return;
        }
        QVERIFY(leftOut.isEmpty());
        QCOMPARE(firstNonZero(left), expectedFirst);
        QCOMPARE(int(std::count(left.begin(), left.end(), 100)), 1000);
        QCOMPARE(mixer.takeStarted().value(0).frame, 2 * kBlock + expectedFirst);
    }

    void channelsGainAndClipping_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("value");
        QTest::addColumn<float>("gain");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("expected");
        QTest::newRow("mono to both sides") << 1 << 1000 << 1.0f << 1 << 1000;
        QTest::newRow("half volume") << 1 << 1000 << 0.5f << 1 << 500;
        QTest::newRow("silent") << 1 << 1000 << 0.0f << 1 << 0;
        QTest::newRow("stereo") << 2 << -2000 << 1.0f << 1 << -2000;
        QTest::newRow("sum") << 1 << 3000 << 1.0f << 3 << 9000;
        QTest::newRow("clipped high") << 1 << 20000 << 1.0f << 3 << 32767;
        QTest::newRow("clipped low") << 2 << -20000 << 1.0f << 3 << -32768;
    }

    void channelsGainAndClipping()
    {
        QFETCH(int, channels);
        QFETCH(int, value);
        QFETCH(float, gain);
        QFETCH(int, copies);
        QFETCH(int, expected);
        SampleMixer mixer;
        QVector<SampleMixer::Start> starts;
        for (int i = 0; i < copies; ++i)
            starts.append({quint64(i + 1), level(qint16(value), kBlock, channels), gain});
        mixer.start(starts);
        QVector<qint16> block(kBlock * 2);
        mixer.renderBlock(block.data());
        QCOMPARE(int(block[0]), expected);
        QCOMPARE(int(block[1]), expected);
        QCOMPARE(int(block[2 * kBlock - 1]), expected);
    }

    void pauseSeekStopAndGain()
    {
        SampleMixer mixer;
        QVector<qint16> ramp(3 * kBlock);
        for (int i = 0; i < ramp.size(); ++i)
            ramp[i] = qint16(i);
        mixer.start({{1, std::make_shared<const SoundSample>(ramp, 1)}});
        QVector<int> left = renderLeft(mixer, 1);
        QCOMPARE(left.last(), kBlock - 1);
        QCOMPARE(mixer.position(1), qint64(kBlock));

        mixer.setPaused(1, true);
        left = renderLeft(mixer, 2);
        QCOMPARE(firstNonZero(left), -1);
        QCOMPARE(mixer.position(1), qint64(kBlock));

        mixer.setPaused(1, false);
        mixer.seek(1, 10);
        mixer.setGain(1, 0.5f);
        left = renderLeft(mixer, 1);
        QCOMPARE(left[0], 5);
        QCOMPARE(left[kBlock - 1], (10 + kBlock - 1) / 2);

        mixer.stop(1);
        QCOMPARE(mixer.voiceCount(), 0);
        QCOMPARE(mixer.position(1), qint64(-1));
        QCOMPARE(firstNonZero(renderLeft(mixer, 1)), -1);
        // A stopped sound has not ended: nobody is told it played through.
        QVERIFY(mixer.takeEnded().isEmpty());
    }

    void soundAtAnotherRateKeepsItsPitchAndLength_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("mono 22.05 kHz") << 22050 << 1;
        QTest::newRow("stereo 11.025 kHz") << 11025 << 2;
        QTest::newRow("mono 48 kHz") << 48000 << 1;
    }

    void soundAtAnotherRateKeepsItsPitchAndLength()
    {
        // A ramp rising by 100 per frame of the sample: played at the
        // mixer's rate it rises by 100 * rate / 44100 per mixer frame, lasts
        // as long as it did in its file, and the right channel keeps its own
        // values.
        QFETCH(int, rate);
        QFETCH(int, channels);
        const int frames = rate / 10; // 100 ms
        QVector<qint16> pcm(frames * channels);
        for (int f = 0; f < frames; ++f) {
            pcm[f * channels] = qint16(f * 100 % 30000);
            if (channels == 2)
                pcm[f * 2 + 1] = qint16(-1000);
        }
        SampleMixer mixer;
        mixer.start({{1, std::make_shared<const SoundSample>(pcm, channels, rate)}});
        QVector<qint16> out(4410 * 2 + 400);
        mixer.render(out.data(), 4410 + 200);
        int last = -1;
        for (int f = 0; f < 4410 + 200; ++f) {
            if (out[2 * f] != 0 || out[2 * f + 1] != 0)
                last = f;
        }
        QVERIFY2(std::abs(last - 4409) <= 2, qPrintable(QString::number(last)));
        const double step = 100.0 * rate / 44100;
        for (int f : {10, 100, 1000}) {
            const double expected = std::fmod(f * step, 30000.0);
            QVERIFY2(std::abs(out[2 * f] - expected) <= 1.0 + (expected < step ? 30000 : 0),
                     qPrintable(QString("%1: %2 against %3").arg(f).arg(out[2 * f]).arg(expected)));
            QCOMPARE(int(out[2 * f + 1]), channels == 2 ? -1000 : int(out[2 * f]));
        }
        QCOMPARE(mixer.takeEnded().size(), 1);
    }

    void growingSoundEndsOnlyOnceFinished()
    {
        // A note handed out while its decoder still appends to it: what is
        // there plays, and the sound ends only when no more can come.
        auto growing = std::make_shared<SoundSample>(1, SoundSample::kRate, 3 * kBlock);
        const QVector<qint16> ones(kBlock, 7);
        growing->append(ones.constData(), kBlock);
        SampleMixer mixer;
        mixer.start({{1, growing}});
        QVector<int> left = renderLeft(mixer, 2);
        QCOMPARE(int(std::count(left.begin(), left.end(), 7)), kBlock);
        QVERIFY(mixer.takeEnded().isEmpty());
        QCOMPARE(mixer.voiceCount(), 1);
        growing->append(ones.constData(), kBlock);
        growing->finish();
        left = renderLeft(mixer, 2);
        QCOMPARE(int(std::count(left.begin(), left.end(), 7)), kBlock);
        QCOMPARE(mixer.takeEnded().size(), 1);
        QCOMPARE(mixer.voiceCount(), 0);
    }

    void notifierCalledOnlyForBlocksThatStartOrEnd()
    {
        SampleMixer mixer;
        int calls = 0;
        mixer.setNotifier([&] { ++calls; });
        renderLeft(mixer, 2);
        QCOMPARE(calls, 0);
        mixer.start({{1, level(1, 2 * kBlock + 1)}});
        renderLeft(mixer, 4);
        // The block that began it and the one that ended it.
        QCOMPARE(calls, 2);
    }

    // What the device may drop for a sound that breaks a silence: never a
    // frame in which anything sounded (a tail still queued would be cut),
    // and nothing when the frames keep time for sounds placed ahead.
    void droppableSilenceBeforeASound_data()
    {
        QTest::addColumn<int>("sounding");     // frames of an earlier sound, 0: none
        QTest::addColumn<int>("silentBlocks"); // blocks rendered after it
        QTest::addColumn<bool>("mayCutIn");
        QTest::addColumn<qint64>("atFrame"); // -1: now; else blocks on from the start
        QTest::addColumn<bool>("soundingWhenStarted");
        QTest::addColumn<qint64>("droppable");
        QTest::newRow("after a rest") << 0 << 5 << true << qint64(-1) << false << qint64(5 * kBlock);
        QTest::newRow("not allowed") << 0 << 5 << false << qint64(-1) << false << qint64(0);
        QTest::newRow("placed ahead") << 0 << 5 << true << qint64(2) << false << qint64(0);
        QTest::newRow("after a sound's end") << kBlock + 100 << 3 << true << qint64(-1) << false
                                             << qint64(2 * kBlock);
        QTest::newRow("over a sounding one") << 50 * kBlock << 3 << true << qint64(-1) << true << qint64(0);
    }

    void droppableSilenceBeforeASound()
    {
        QFETCH(int, sounding);
        QFETCH(int, silentBlocks);
        QFETCH(bool, mayCutIn);
        QFETCH(qint64, atFrame);
        QFETCH(bool, soundingWhenStarted);
        QFETCH(qint64, droppable);
        SampleMixer mixer;
        QVector<qint16> block(kBlock * SampleMixer::kChannels);
        qint64 reported = 0;
        if (sounding > 0) {
            mixer.start({{1, level(10, sounding)}}, true);
            reported += mixer.render(block.data(), kBlock);
        }
        for (int b = 0; b < silentBlocks; ++b)
            reported += mixer.render(block.data(), kBlock);
        QCOMPARE(mixer.voiceCount() > 0, soundingWhenStarted);
        SampleMixer::Start start{2, level(20, 3 * kBlock)};
        if (atFrame >= 0)
            start.atFrame = mixer.framesRendered() + atFrame * kBlock;
        mixer.start({start}, mayCutIn);
        QCOMPARE(mixer.cutInWaiting(), droppable > 0);
        for (int b = 0; b < 6; ++b)
            reported += mixer.render(block.data(), kBlock);
        QCOMPARE(reported, droppable);
        QVERIFY(!mixer.cutInWaiting());
    }
};

QTEST_GUILESS_MAIN(tst_SampleMixer)
#include "tst_SampleMixer.moc"
