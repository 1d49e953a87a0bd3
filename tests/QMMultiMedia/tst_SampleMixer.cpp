#include <QMMultiMedia/SampleMixer.h>

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <tuple>

using QMMultiMedia::BeatTrack;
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

// The metronome's sounds as levels of their own bits: what sounds at a frame
// says which began where.
constexpr int kTickLevel = 64;
constexpr int kBellLevel = 512;
constexpr int kTickFrames = 300;
constexpr int kBellFrames = 6000; // shorter than the fastest beat
constexpr int kPressLevel = 4096;

int addBeatTrack(SampleMixer& mixer)
{
    const int track = mixer.addBeatTrack();
    mixer.setBeatSound(track, BeatTrack::Sound::Tick, level(kTickLevel, kTickFrames));
    mixer.setBeatSound(track, BeatTrack::Sound::Bell, level(kBellLevel, kBellFrames));
    return track;
}

BeatTrack::Change beatsAt(int bpm, int beatsPerBar, qint64 gridFrom = -1, bool audible = true)
{
    BeatTrack::Change change;
    change.settings.bpm = bpm;
    change.settings.beatsPerBar = beatsPerBar;
    change.settings.audible = audible;
    change.gridFrom = gridFrom;
    return change;
}

// Renders the left channel of the frames from where the stream is up to
// frame `to`, in pieces of the given sizes taken in turn, as a device asking
// for odd amounts would.
QVector<int> renderStretch(SampleMixer& mixer, qint64 to, const QVector<int>& pieces = {kBlock})
{
    QVector<int> left;
    QVector<qint16> buffer;
    for (int p = 0; mixer.framesRendered() < to; ++p) {
        const int n = int(std::min<qint64>(pieces[p % pieces.size()], to - mixer.framesRendered()));
        buffer.resize(n * SampleMixer::kChannels);
        mixer.render(buffer.data(), n);
        for (int f = 0; f < n; ++f)
            left.append(buffer[2 * f]);
    }
    return left;
}

// The same, appended to what was rendered before (left holds the frames
// from 0 up to where the stream is).
void renderTo(SampleMixer& mixer, qint64 to, QVector<int>* left, const QVector<int>& pieces = {kBlock})
{
    left->resize(int(mixer.framesRendered()));
    *left += renderStretch(mixer, to, pieces);
}

// Where a tick ("T") or a bell ("B") begins, as "frame T"; each must sound
// its whole length (unless the recording ends first).
QStringList beatOnsets(const QVector<int>& left, QString* broken)
{
    QStringList onsets;
    for (const auto& [bit, name, frames] : {std::tuple<int, char, int>{kTickLevel, 'T', kTickFrames},
                                            std::tuple<int, char, int>{kBellLevel, 'B', kBellFrames}}) {
        for (int f = 0; f < left.size(); ++f) {
            if (!(left[f] & bit) || (f > 0 && (left[f - 1] & bit)))
                continue;
            onsets << QString("%1 %2").arg(f).arg(name);
            int n = 0;
            while (f + n < left.size() && (left[f + n] & bit))
                ++n;
            // One at the first frame looked at may have begun before it.
            if (n != frames && f > 0 && f + n < left.size())
                *broken += QString("%1 %2 sounds %3 frames; ").arg(f).arg(name).arg(n);
        }
    }
    std::sort(onsets.begin(), onsets.end(), [](const QString& a, const QString& b) {
        return a.section(' ', 0, 0).toLongLong() < b.section(' ', 0, 0).toLongLong();
    });
    return onsets;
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
        mixer.start({start});
        const QVector<int> left = renderLeft(mixer, 6);
        const QVector<quint64> leftOut = mixer.takeLeftOut();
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
        // The limiter holds a mix over -1 dBFS at -1 dBFS.
        QTest::newRow("limited high") << 1 << 20000 << 1.0f << 3 << int(SampleMixer::kCeiling);
        QTest::newRow("limited low") << 2 << -20000 << 1.0f << 3 << -int(SampleMixer::kCeiling);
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
        // A limited mix sits just under the ceiling, never over it.
        const bool limited = std::abs(value * copies) > SampleMixer::kCeiling;
        for (int i : {0, 1, 2 * kBlock - 1}) {
            const int got = block[i];
            QVERIFY2(limited ? std::abs(got) <= std::abs(expected) && std::abs(got - expected) <= 16 : got == expected,
                     qPrintable(QString::number(got)));
        }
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
            pcm[f * channels] = qint16(f * 100 % 25000); // below the limiter's ceiling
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
            const double expected = std::fmod(f * step, 25000.0);
            QVERIFY2(std::abs(out[2 * f] - expected) <= 1.0 + (expected < step ? 25000 : 0),
                     qPrintable(QString("%1: %2 against %3").arg(f).arg(out[2 * f]).arg(expected)));
            QCOMPARE(int(out[2 * f + 1]), channels == 2 ? -1000 : int(out[2 * f]));
        }
        QCOMPARE(mixer.takeEnded().size(), 1);
    }

    void growingSoundEndsOnlyOnceFinished()
    {
        // A note handed out while its decoder still appends to it: what is
        // there by its time plays, on time (a frame decoded too late is
        // skipped rather than pushing the rest of the note back), and the
        // sound ends only when no more can come.
        auto growing = std::make_shared<SoundSample>(1, SoundSample::kRate, 5 * kBlock);
        const QVector<qint16> ones(kBlock, 7);
        growing->append(ones.constData(), kBlock);
        SampleMixer mixer;
        mixer.start({{1, growing}});
        QVector<int> left = renderLeft(mixer, 1);
        QCOMPARE(int(std::count(left.begin(), left.end(), 7)), kBlock);
        growing->append(ones.constData(), kBlock);
        growing->append(ones.constData(), kBlock);
        left = renderLeft(mixer, 2);
        QCOMPARE(int(std::count(left.begin(), left.end(), 7)), 2 * kBlock);
        QVERIFY(mixer.takeEnded().isEmpty());
        QCOMPARE(mixer.voiceCount(), 1);
        // Its fourth block comes too late for its time; the fifth in time.
        left = renderLeft(mixer, 1);
        QCOMPARE(firstNonZero(left), -1);
        growing->append(ones.constData(), kBlock);
        growing->append(ones.constData(), kBlock);
        growing->finish();
        left = renderLeft(mixer, 2);
        QCOMPARE(int(std::count(left.begin(), left.end(), 7)), kBlock);
        QCOMPARE(firstNonZero(left), 0);
        QCOMPARE(mixer.takeEnded().value(0).frame, qint64(5 * kBlock));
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

    // A device that still holds frames it has not played asks the mixer to
    // render them again from a frame on, with the waiting sound in them:
    // whatever else was in those frames comes out exactly as before.
    void rewriteKeepsEveryOtherFrame_data()
    {
        QTest::addColumn<qint64>("earliest"); // blocks from the write position back; the first frame the device can change
        QTest::addColumn<qint64>("atFrame");  // -1: as soon as possible; else frames from the start
        QTest::addColumn<bool>("onlyOnItsFrame");
        QTest::addColumn<qint64>("rewrittenFrom"); // expected, frames from the start
        QTest::addColumn<qint64>("begins");        // expected start of the new sound, -1: left out
        constexpr qint64 written = 6 * kBlock;
        constexpr int look = SampleMixer::kLookAheadFrames;
        QTest::newRow("press cuts in") << qint64(2 * kBlock) << qint64(-1) << false << qint64(2 * kBlock)
                                       << qint64(2 * kBlock + look);
        QTest::newRow("placed on a held frame keeps it")
            << qint64(2 * kBlock) << qint64(4 * kBlock + 17) << true << qint64(4 * kBlock + 17 - look)
            << qint64(4 * kBlock + 17);
        QTest::newRow("placed just after earliest") << qint64(2 * kBlock) << qint64(2 * kBlock + 5) << true
                                                   << qint64(2 * kBlock) << qint64(2 * kBlock + 5);
        QTest::newRow("keeping time, frame already played") << qint64(2 * kBlock) << qint64(kBlock) << true
                                                            << written << qint64(-1);
        QTest::newRow("late but need not keep time") << qint64(2 * kBlock) << qint64(kBlock) << false
                                                     << qint64(2 * kBlock) << qint64(2 * kBlock + look);
        QTest::newRow("nothing held: next frames") << written << qint64(-1) << false << written << written;
    }

    void rewriteKeepsEveryOtherFrame()
    {
        QFETCH(qint64, earliest);
        QFETCH(qint64, atFrame);
        QFETCH(bool, onlyOnItsFrame);
        QFETCH(qint64, rewrittenFrom);
        QFETCH(qint64, begins);
        // A ringing sound that began at frame 0, a beat placed ahead at
        // frame 5 blocks + 3, a sound stopped at 3 blocks and one paused at
        // 4 blocks: each a level of its own bit.
        const auto setUp = [](SampleMixer& mixer) {
            SampleMixer::Start ring{1, level(16, 40 * kBlock)};
            SampleMixer::Start beat{2, level(32, 2 * kBlock)};
            beat.atFrame = 5 * kBlock + 3;
            beat.onlyOnItsFrame = true;
            SampleMixer::Start stopped{3, level(64, 40 * kBlock)};
            SampleMixer::Start paused{4, level(128, 40 * kBlock)};
            mixer.start({ring, beat, stopped, paused});
        };
        const auto render = [](SampleMixer& mixer, int blocks) {
            QVector<int> out = renderLeft(mixer, blocks);
            if (mixer.framesRendered() == 3 * kBlock)
                mixer.stop(3);
            return out;
        };
        SampleMixer plain, rewritten;
        setUp(plain);
        setUp(rewritten);
        QVector<int> expected;
        for (int b = 0; b < 12; ++b) {
            expected += render(plain, 1);
            if (b == 3)
                plain.setPaused(4, true);
        }
        QVector<int> got;
        for (int b = 0; b < 6; ++b) {
            got += render(rewritten, 1);
            if (b == 3)
                rewritten.setPaused(4, true);
        }
        rewritten.setRewriting(true);
        SampleMixer::Start press{9, level(256, 3 * kBlock)};
        press.atFrame = atFrame;
        press.onlyOnItsFrame = onlyOnItsFrame;
        rewritten.start({press});
        QVERIFY(rewritten.cutInWaiting() == (atFrame < 6 * kBlock));
        const qint64 from = rewritten.rewindFor(earliest);
        QCOMPARE(from, rewrittenFrom);
        QCOMPARE(rewritten.framesRendered(), from);
        got.resize(int(from));
        got += renderLeft(rewritten, int((12 * kBlock - from) / kBlock) + 1);
        got.resize(12 * kBlock);
        // Taken out again, the new sound leaves the frames as they were.
        const int first = begins < 0 ? -1 : int(std::find_if(got.begin(), got.end(), [](int v) { return v & 256; }) - got.begin());
        QCOMPARE(qint64(first == got.size() ? -1 : first), begins);
        for (int f = 0; f < got.size(); ++f) {
            const int without = got[f] & ~256;
            if (without != expected[f])
                QFAIL(qPrintable(QString("frame %1: %2 against %3").arg(f).arg(without).arg(expected[f])));
            if ((got[f] & 256) && (f < begins || f >= begins + 3 * kBlock))
                QFAIL(qPrintable(QString("the new sound at frame %1").arg(f)));
        }
        QCOMPARE(rewritten.takeLeftOut(), begins < 0 ? QVector<quint64>{9} : QVector<quint64>{});
        // Each sound is told to have begun once, however often its frames
        // were rendered.
        QVector<quint64> started;
        for (const SampleMixer::Event& e : rewritten.takeStarted())
            started.append(e.id);
        std::sort(started.begin(), started.end());
        QCOMPARE(started, begins < 0 ? QVector<quint64>({1, 2, 3, 4}) : QVector<quint64>({1, 2, 3, 4, 9}));
    }

    // A strum of loud strings: the limiter turns the mix down ahead of the
    // strike (no frame above -1 dBFS, none held flat at it), lets it back
    // up as the strings ring out, leaves a quiet mix exactly as it is, and
    // gives the same frames when they are rendered again from a frame in
    // the middle.
    void limiterHoldsAStrumUnderTheCeiling_data()
    {
        QTest::addColumn<double>("amplitude"); // of each of the five strings
        QTest::newRow("quiet: untouched") << 4000.0;
        QTest::newRow("12 dB over") << 16000.0;
        QTest::newRow("levelled samples, five strings at full volume") << 30000.0;
    }

    void limiterHoldsAStrumUnderTheCeiling()
    {
        QFETCH(double, amplitude);
        constexpr int strike = 3000;
        constexpr int length = SoundSample::kRate;
        const double frequencies[] = {146.8, 196.0, 246.9, 293.7, 392.0};
        QVector<double> raw(strike + length, 0.0);
        QVector<SampleMixer::Start> strum;
        for (int i = 0; i < 5; ++i) {
            QVector<qint16> pcm(length);
            for (int f = 0; f < length; ++f) {
                const double t = double(f) / SoundSample::kRate;
                const double attack = std::min(1.0, t / 0.002);
                pcm[f] = qint16(std::lround(amplitude * attack * std::exp(-t / 0.3)
                                            * std::sin(2 * M_PI * frequencies[i] * t + i)));
                raw[strike + f] += pcm[f];
            }
            SampleMixer::Start s{quint64(i + 1), std::make_shared<const SoundSample>(pcm, 1)};
            s.atFrame = strike;
            strum.append(s);
        }
        const int blocks = (strike + length) / kBlock;
        SampleMixer mixer;
        mixer.start(strum);
        const QVector<int> out = renderLeft(mixer, blocks);

        double loudest = 0;
        for (double v : raw)
            loudest = std::max(loudest, std::fabs(v));
        int atCeiling = 0, peak = 0;
        for (int f = 0; f < out.size(); ++f) {
            peak = std::max(peak, std::abs(out[f]));
            atCeiling += std::abs(out[f]) == SampleMixer::kCeiling;
            // Nothing moves before the look-ahead of the strike.
            if (f < strike - SampleMixer::kLookAheadFrames || loudest <= SampleMixer::kCeiling)
                QCOMPARE(out[f], int(std::lround(raw[f])));
        }
        QVERIFY2(peak <= SampleMixer::kCeiling, qPrintable(QString::number(peak)));
        if (loudest <= SampleMixer::kCeiling)
            return;
        // Turned down by a ramp, not clipped: a clipped mix sits on the
        // ceiling for runs of frames.
        QVERIFY2(atCeiling <= 2, qPrintable(QString("%1 frames at the ceiling").arg(atCeiling)));
        // The gain, where the mix is loud enough to read it: it comes back
        // up as the strings decay, and never goes above unity.
        const auto gainAround = [&](int frame) {
            double sumOut = 0, sumRaw = 0;
            for (int f = frame; f < frame + 2048; ++f) {
                sumOut += std::fabs(out[f]);
                sumRaw += std::fabs(raw[f]);
            }
            return sumOut / sumRaw;
        };
        const double early = gainAround(strike + 100), late = gainAround(strike + length - 4000);
        QVERIFY2(early < 0.95 && late > early && late <= 1.001,
                 qPrintable(QString("gain %1 after the strike, %2 at the end").arg(early).arg(late)));

        // Rendered again from the middle of the strike (a silent sound
        // cutting in), every frame comes out the same.
        SampleMixer again;
        again.start(strum);
        QVector<int> second = renderLeft(again, 8);
        again.setRewriting(true);
        again.start({{99, level(0, kBlock)}});
        const qint64 from = again.rewindFor(strike + 200);
        QCOMPARE(from, qint64(strike + 200));
        second.resize(int(from));
        QVector<qint16> rest((strike + length - int(from)) * SampleMixer::kChannels);
        again.render(rest.data(), strike + length - int(from));
        for (int f = 0; f < rest.size() / 2; ++f)
            second.append(rest[2 * f]);
        second.resize(out.size());
        QCOMPARE(second, out);
    }

    // After a strum the limiter turned down, the gain comes all the way back:
    // a note played a few seconds later sounds exactly as its samples, not a
    // fraction of a percent quieter.
    void gainComesBackToUnityAfterAStrum()
    {
        SampleMixer mixer;
        QVector<qint16> loud(SoundSample::kRate / 2);
        for (int f = 0; f < loud.size(); ++f)
            loud[f] = qint16(std::lround(30000 * std::sin(2 * M_PI * 220.0 * f / SoundSample::kRate)));
        const auto strum = std::make_shared<const SoundSample>(loud, 1);
        mixer.start({{1, strum}, {2, strum}});
        renderLeft(mixer, 300); // the strum and 2.5 s of silence after it
        QVector<qint16> note(SoundSample::kRate / 4);
        for (int f = 0; f < note.size(); ++f)
            note[f] = qint16(std::lround(20000 * std::sin(2 * M_PI * 330.0 * f / SoundSample::kRate)));
        SampleMixer::Start s{3, std::make_shared<const SoundSample>(note, 1)};
        s.atFrame = mixer.framesRendered() + kBlock;
        mixer.start({s});
        const QVector<int> out = renderLeft(mixer, 1 + note.size() / kBlock);
        for (int f = 0; f + kBlock < out.size(); ++f)
            QCOMPARE(out[kBlock + f], int(note[f]));
    }

    // A metronome's beats, mixed by the render itself: beat k at the grid's
    // start + round(k * 60 * 44100 / bpm) exactly, however long it runs and
    // in whatever pieces the device asks; the bar's first beat only lights
    // (silent), then ticks, and the bell on each bar's first beat.
    void beatsLandOnTheirFrames_data()
    {
        QTest::addColumn<int>("bpm");
        QTest::addColumn<int>("beatsPerBar");
        QTest::addColumn<bool>("audible");
        QTest::addColumn<qint64>("gridFrom");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QVector<int>>("pieces");
        QTest::newRow("208 bpm (12721.15 frames), 4 beats, ten minutes in blocks")
            << 208 << 4 << true << qint64(0) << 600 << QVector<int>{kBlock};
        QTest::newRow("38 bpm, 3 beats, grid from an odd frame, odd pieces")
            << 38 << 3 << true << qint64(1234) << 120 << QVector<int>{997, 13, 2048};
        QTest::newRow("120 bpm, no accent, pieces above the mixer's own")
            << 120 << 0 << true << qint64(0) << 60 << QVector<int>{SampleMixer::kMaxPieceFrames * 2 + 1};
        QTest::newRow("97 bpm, 12 beats, a frame at a time")
            << 97 << 12 << true << qint64(5) << 4 << QVector<int>{1};
        QTest::newRow("sound off: silence, beats told all the same")
            << 208 << 4 << false << qint64(0) << 30 << QVector<int>{kBlock};
    }

    void beatsLandOnTheirFrames()
    {
        QFETCH(int, bpm);
        QFETCH(int, beatsPerBar);
        QFETCH(bool, audible);
        QFETCH(qint64, gridFrom);
        QFETCH(int, seconds);
        QFETCH(QVector<int>, pieces);
        SampleMixer mixer;
        QVector<int> left;
        renderTo(mixer, gridFrom, &left); // the stream runs before the grid starts
        const int track = addBeatTrack(mixer);
        mixer.changeBeats(track, beatsAt(bpm, beatsPerBar, gridFrom, audible));
        const qint64 end = qint64(seconds) * SoundSample::kRate;
        // Onsets looked for as the stream goes, ten seconds at a time, each
        // stretch with the end of the one before so that a sound across the
        // seam is seen from its start: ten minutes kept whole would be
        // 100 MB.
        QStringList heard;
        QString broken;
        QVector<BeatTrack::Beat> told;
        QVector<int> tail;
        while (mixer.framesRendered() < end) {
            const qint64 from = mixer.framesRendered();
            const qint64 tailFrom = from - tail.size();
            const QVector<int> stretch =
                tail + renderStretch(mixer, std::min(end, from + 10 * SoundSample::kRate), pieces);
            for (const QString& onset : beatOnsets(stretch, &broken)) {
                const qint64 at = tailFrom + onset.section(' ', 0, 0).toLongLong();
                if (at >= from)
                    heard << QString("%1 %2").arg(at).arg(onset.section(' ', 1));
            }
            tail = stretch.mid(std::max(0, stretch.size() - 2 * kBellFrames));
            told += mixer.takeBeats();
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
        QStringList expected;
        QVector<qint64> frames;
        for (qint64 k = 1;; ++k) {
            const qint64 at = gridFrom + std::llround(k * 60.0 * SoundSample::kRate / bpm);
            if (at >= end)
                break;
            frames << at;
            if (!audible || (beatsPerBar > 0 && k == 1))
                continue; // the first beat only lights beat 0
            expected << QString("%1 %2").arg(at).arg(beatsPerBar > 0 && (k - 1) % beatsPerBar == 0 ? 'B' : 'T');
        }
        QCOMPARE(heard.size(), expected.size());
        for (int i = 0; i < heard.size(); ++i)
            QCOMPARE(heard[i], expected[i]);
        // Told once each, in order, with the bar's counters of the beat.
        QCOMPARE(told.size(), frames.size());
        for (int i = 0; i < told.size(); ++i) {
            QCOMPARE(told[i].frame, frames[i]);
            QCOMPARE(told[i].track, track);
            QCOMPARE(told[i].tickCounter, qint64(i));
            const int counter = beatsPerBar == 0 ? 0 : i == 0 ? 0 : (i - 1) % beatsPerBar + 1;
            QCOMPARE(told[i].barCounter, counter);
        }
    }

    // A change holds from the frame the stream has reached: a new tempo
    // starts its grid at the frame heard then (its next beat a period
    // later), the bar goes on through a new length, and a switch turned
    // when a bar has just been completed loses that bar's bell. A beat
    // already begun rings whole.
    void beatChangesHoldFromTheFrameReached_data()
    {
        QTest::addColumn<qint64>("at"); // the frame reached when it changes
        QTest::addColumn<int>("bpm");
        QTest::addColumn<qint64>("gridFrom");
        QTest::addColumn<int>("beatsPerBar");
        QTest::addColumn<bool>("switched");
        QTest::addColumn<bool>("audible");
        QTest::addColumn<qint64>("backAt"); // the sound on again there (-1: never)
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QStringList>("expected"); // up to frame 200000
        // At 120 bpm from frame 0: beats at 22050 (only lights), 44100,
        // 66150, 88200 (ticks), 110250 (bell), 132300 ...
        QTest::newRow("unchanged") << qint64(50000) << 120 << qint64(-1) << 4 << false << true << qint64(-1)
                                   << false
                                   << QStringList{"44100 T", "66150 T", "88200 T", "110250 B", "132300 T",
                                                  "154350 T", "176400 T", "198450 B"};
        QTest::newRow("tempo 60 from the frame heard, a block behind")
            << qint64(65268) << 60 << qint64(64827) << 4 << false << true << qint64(-1) << false
            << QStringList{"44100 T", "108927 T", "153027 T", "197127 B"};
        QTest::newRow("tempo 208 as a bell rings")
            << qint64(112000) << 208 << qint64(112000) << 4 << false << true << qint64(-1) << false
            << QStringList{"44100 T", "66150 T", "88200 T", "110250 B", "124721 T", "137442 T", "150163 T",
                           "162885 B", "175606 T", "188327 T"};
        QTest::newRow("bar shortened to three") << qint64(50000) << 120 << qint64(-1) << 3 << false << true
                                                << qint64(-1) << false
                                                << QStringList{"44100 T", "66150 T", "88200 B", "110250 T",
                                                               "132300 T", "154350 B", "176400 T", "198450 T"};
        QTest::newRow("no accent from a frame") << qint64(100000) << 120 << qint64(-1) << 0 << false << true
                                                << qint64(-1) << false
                                                << QStringList{"44100 T", "66150 T", "88200 T", "110250 T",
                                                               "132300 T", "154350 T", "176400 T", "198450 T"};
        QTest::newRow("sound off mid-bar, on after the bar's last beat")
            << qint64(50000) << 120 << qint64(-1) << 4 << true << false << qint64(100000) << false
            << QStringList{"44100 T", "132300 T", "154350 T", "176400 T", "198450 B"};
        QTest::newRow("visible switch after the bar's last beat")
            << qint64(100000) << 120 << qint64(-1) << 4 << true << true << qint64(-1) << false
            << QStringList{"44100 T", "66150 T", "88200 T", "132300 T", "154350 T", "176400 T", "198450 B"};
        QTest::newRow("stopped as a tick rings") << qint64(88300) << 120 << qint64(-1) << 4 << false << true
                                                 << qint64(-1) << true
                                                 << QStringList{"44100 T", "66150 T", "88200 T"};
    }

    void beatChangesHoldFromTheFrameReached()
    {
        QFETCH(qint64, at);
        QFETCH(int, bpm);
        QFETCH(qint64, gridFrom);
        QFETCH(int, beatsPerBar);
        QFETCH(bool, switched);
        QFETCH(bool, audible);
        QFETCH(qint64, backAt);
        QFETCH(bool, stop);
        QFETCH(QStringList, expected);
        SampleMixer mixer;
        const int track = addBeatTrack(mixer);
        mixer.changeBeats(track, beatsAt(120, 4, 0));
        QVector<int> left;
        renderTo(mixer, at, &left);
        BeatTrack::Change change = beatsAt(bpm, beatsPerBar, gridFrom, audible);
        change.switched = switched;
        change.stop = stop;
        mixer.changeBeats(track, change);
        if (backAt >= 0) {
            renderTo(mixer, backAt, &left);
            BeatTrack::Change back = beatsAt(bpm, beatsPerBar);
            back.switched = true;
            mixer.changeBeats(track, back);
        }
        renderTo(mixer, 200000, &left);
        QString broken;
        const QStringList heard = beatOnsets(left, &broken);
        QVERIFY2(broken.isEmpty(), qPrintable(broken));
        QCOMPARE(heard, expected);
    }

    // A device that rewrites what it holds has the mixer render frames
    // again with a press in them: the beats come out exactly as in a
    // stream without the press, and each is told once. A change made in
    // the middle of a rewrite holds from the furthest frame rendered, so
    // frames rendered again never change.
    void beatsSurviveARewrite_data()
    {
        QTest::addColumn<qint64>("written");  // frames rendered before the press
        QTest::addColumn<qint64>("earliest"); // the first frame the device can change
        QTest::addColumn<qint64>("changeAt"); // a tempo change there (-1: none), as both streams go
        QTest::addColumn<bool>("changeMidRewrite"); // else before the press
        QTest::addColumn<QVector<int>>("pieces");
        // 208 bpm from frame 0: a beat at 12721 that only lights, ticks at
        // 25442, 38163 and 50885, the bell at 63606 ...
        QTest::newRow("press just before a beat's onset") << qint64(40000) << qint64(37000) << qint64(-1) << false
                                                          << QVector<int>{kBlock};
        QTest::newRow("press while the bell rings") << qint64(66000) << qint64(64000) << qint64(-1) << false
                                                    << QVector<int>{kBlock};
        QTest::newRow("rewrite reaching back past a tempo change")
            << qint64(60000) << qint64(45000) << qint64(50000) << false << QVector<int>{kBlock};
        QTest::newRow("tempo change in the middle of a rewrite")
            << qint64(60000) << qint64(45000) << qint64(60000) << true << QVector<int>{kBlock};
        QTest::newRow("rewritten in odd pieces") << qint64(40000) << qint64(30000) << qint64(-1) << false
                                                 << QVector<int>{1, 999, 4097};
    }

    void beatsSurviveARewrite()
    {
        QFETCH(qint64, written);
        QFETCH(qint64, earliest);
        QFETCH(qint64, changeAt);
        QFETCH(bool, changeMidRewrite);
        QFETCH(QVector<int>, pieces);
        constexpr qint64 end = 150000;
        const BeatTrack::Change tempo = beatsAt(97, 3, changeAt);
        SampleMixer plain, rewritten;
        const int plainTrack = addBeatTrack(plain);
        const int track = addBeatTrack(rewritten);
        plain.changeBeats(plainTrack, beatsAt(208, 4, 0));
        rewritten.changeBeats(track, beatsAt(208, 4, 0));
        QVector<int> expected, got;
        if (changeAt >= 0) {
            renderTo(plain, changeAt, &expected);
            plain.changeBeats(plainTrack, tempo);
        }
        renderTo(plain, end, &expected);

        if (changeAt >= 0 && !changeMidRewrite) {
            renderTo(rewritten, changeAt, &got);
            rewritten.changeBeats(track, tempo);
        }
        renderTo(rewritten, written, &got);
        rewritten.setRewriting(true);
        rewritten.start({{9, level(kPressLevel, 3 * kBlock)}});
        const qint64 from = rewritten.rewindFor(earliest);
        QCOMPARE(from, earliest);
        if (changeMidRewrite)
            rewritten.changeBeats(track, tempo);
        got.resize(int(from));
        renderTo(rewritten, end, &got, pieces);

        int pressed = 0;
        for (int f = 0; f < int(end); ++f) {
            pressed += (got[f] & kPressLevel) ? 1 : 0;
            if ((got[f] & ~kPressLevel) != expected[f])
                QFAIL(qPrintable(QString("frame %1: %2 against %3").arg(f).arg(got[f]).arg(expected[f])));
        }
        QCOMPARE(pressed, 3 * kBlock);
        QString broken;
        QVERIFY(beatOnsets(expected, &broken).size() >= 4);
        // Told once each, the same beats as the stream without the press.
        const QVector<BeatTrack::Beat> plainBeats = plain.takeBeats();
        const QVector<BeatTrack::Beat> beats = rewritten.takeBeats();
        QCOMPARE(beats.size(), plainBeats.size());
        for (int i = 0; i < beats.size(); ++i) {
            QCOMPARE(beats[i].frame, plainBeats[i].frame);
            QCOMPARE(beats[i].barCounter, plainBeats[i].barCounter);
        }
    }

    // Beats whose sounds have not been decoded yet are silent, and stay so
    // when their frames are rendered again; the next beats sound.
    void beatSoundsHoldFromTheFrameReached()
    {
        SampleMixer mixer;
        const int track = mixer.addBeatTrack();
        mixer.changeBeats(track, beatsAt(208, 0, 0));
        QVector<int> left;
        renderTo(mixer, 30000, &left);
        mixer.setBeatSound(track, BeatTrack::Sound::Tick, level(kTickLevel, kTickFrames));
        mixer.setRewriting(true);
        mixer.start({{9, level(0, kBlock)}});
        QCOMPARE(mixer.rewindFor(20000), qint64(20000));
        left.resize(20000);
        renderTo(mixer, 60000, &left);
        QString broken;
        QCOMPARE(beatOnsets(left, &broken), (QStringList{"38163 T", "50885 T"}));
    }

    void waitingSoundIsPlacedWhenTheDeviceDoesNotRewrite()
    {
        // A device that rewrites places the sound itself; if it never asks,
        // the sound does not wait for ever.
        SampleMixer mixer;
        mixer.setRewriting(true);
        renderLeft(mixer, 2);
        mixer.start({{1, level(9, kBlock)}});
        const QVector<int> left = renderLeft(mixer, SampleMixer::kMaxWaitFrames / kBlock + 3);
        const int first = firstNonZero(left);
        QVERIFY2(first >= SampleMixer::kMaxWaitFrames && first <= SampleMixer::kMaxWaitFrames + kBlock,
                 qPrintable(QString::number(first)));
    }
};

QTEST_GUILESS_MAIN(tst_SampleMixer)
#include "tst_SampleMixer.moc"
