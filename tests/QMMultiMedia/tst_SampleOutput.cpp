// The silent output (no sound device, as on CI): idle it stops rendering
// until a sound comes, but held running it keeps the stream's frames going
// so that a sound can be placed at a frame ahead; and the mixer tells which
// frame it rendered when, which is how a time becomes a frame.

#include <QMMultiMedia/SampleMixer.h>
#include <QMMultiMedia/SampleOutput.h>

#include <QtTest>

#include <chrono>

using QMMultiMedia::SampleMixer;
using QMMultiMedia::SampleOutput;

namespace {

qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

class tst_SampleOutput : public QObject
{
    Q_OBJECT
private slots:
    void idleOutputRestsUnlessHeld()
    {
        SampleMixer mixer;
        SampleOutput output(&mixer, false);
        output.open();
        QTest::qWait(50);
        // Nothing to play: it rendered at most its first step and rests.
        const qint64 resting = mixer.framesRendered();
        QTest::qWait(100);
        QCOMPARE(mixer.framesRendered(), resting);

        output.setKeepRunning(true);
        const qint64 held = mixer.framesRendered();
        QTRY_VERIFY(mixer.framesRendered() > held + 2 * SampleMixer::kBlockFrames);

        output.setKeepRunning(false);
        QTest::qWait(50);
        const qint64 released = mixer.framesRendered();
        QTest::qWait(100);
        QCOMPARE(mixer.framesRendered(), released);
    }

    void lastBlockTellsWhenWhichFrameWasRendered()
    {
        SampleMixer mixer;
        QCOMPARE(mixer.lastBlock().frame, qint64(-1));
        QVector<qint16> out(SampleMixer::kBlockFrames * SampleMixer::kChannels);
        for (int block = 0; block < 3; ++block) {
            const qint64 before = steadyNs();
            mixer.renderBlock(out.data());
            const qint64 after = steadyNs();
            const SampleMixer::Event last = mixer.lastBlock();
            QCOMPARE(last.frame, qint64(block) * SampleMixer::kBlockFrames);
            QVERIFY(last.clockNs >= before && last.clockNs <= after);
        }
    }
};

QTEST_GUILESS_MAIN(tst_SampleOutput)
#include "tst_SampleOutput.moc"
