// Telling a stream the server plays late from where the server says it is
// heard. On PipeWire's own recorded answers (every other one stale by a few
// milliseconds, each jittering by half of one), the steps of lateness are
// taken out as they come, however small beside the answers' spread:
// PipeWire falls back by a few milliseconds when it moves a stream or finds
// it short, and steps let pass as noise added up to tens of milliseconds
// over minutes. A device whose clock runs apart is followed and nothing
// left out; a server held up for longer than can be taken out is played
// late; a press waiting to cut in is placed before a step is taken out.

#include <QMMultiMedia/StreamLateness.h>

#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using QMMultiMedia::StreamLateness;

namespace {

constexpr double kRate = 44100;
constexpr double kAnswerS = 0.05;
double frames(double ms) { return ms * kRate / 1000; }

// What was left out in all, and how often.
struct Outcome
{
    double leftOut = 0;
    int steps = 0;
    int heldUp = 0;
};

// The server's answers, one every kAnswerS for `seconds`, to a stream
// heard on a device whose clock drifts by `drift` frames a second against
// the monotonic one. As PipeWire was recorded answering: every other answer
// stale by about `stale` (give or take half a millisecond), each jittering
// by `jitter`.
Outcome listen(double drift, double seconds, unsigned seed, double stale, double jitter)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> staleness(std::max(0.0, stale - frames(0.5)), stale + frames(0.5));
    std::uniform_real_distribution<double> wobble(-jitter, jitter);
    StreamLateness lateness(kRate);
    Outcome outcome;
    int n = 0;
    for (double s = 0; s < seconds; s += kAnswerS) {
        const double behind = stale > 0 && n++ % 2 == 1 ? staleness(random) : 0;
        const qint64 late = lateness.answer(drift * s - behind + wobble(random), false);
        if (late == StreamLateness::kHeldUp) {
            ++outcome.heldUp;
        } else if (late > 0) {
            outcome.leftOut += double(late);
            ++outcome.steps;
        }
    }
    return outcome;
}

} // namespace

class tst_StreamLateness : public QObject
{
    Q_OBJECT
private slots:
    void recordedStepsAreTakenOut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("fellMs"); // how far the stream fell behind, about
        QTest::newRow("a busy machine") << QStringLiteral("pipewire-busy-answers.txt") << 110.0;
        QTest::newRow("the sink switched every 1.5 s") << QStringLiteral("pipewire-switch-answers.txt") << 100.0;
    }

    // PipeWire's own answers, recorded: what is left out in all is how far
    // the stream fell behind, within 3 ms (its level: the three highest
    // answers of its first two seconds, and of its last half second, a
    // second or more after the last move). Steps let pass as noise had left
    // the metronome 16 ms late after these 150 s, and 58 ms after these 40
    // moves.
    void recordedStepsAreTakenOut()
    {
        QFETCH(QString, name);
        QFETCH(double, fellMs);
        QFile file(QStringLiteral(STRUMVALE_SOURCE_DIR "/tests/QMMultiMedia/fixtures/") + name);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        std::vector<double> answers;
        size_t lastMove = 0;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line == "moved")
                lastMove = answers.size();
            else if (!line.isEmpty() && !line.startsWith('#'))
                answers.push_back(frames(line.toDouble()));
        }
        const long second = std::lround(1 / kAnswerS);
        QVERIFY(long(answers.size() - lastMove) >= second);
        const auto level = [](std::vector<double> some) {
            std::sort(some.begin(), some.end());
            return (some[some.size() - 1] + some[some.size() - 2] + some[some.size() - 3]) / 3;
        };
        const double fell = level({answers.begin(), answers.begin() + 2 * second})
                            - level({answers.end() - second / 2, answers.end()});
        QVERIFY2(std::abs(fell - frames(fellMs)) <= frames(fellMs / 5), qPrintable(QString::number(fell)));
        StreamLateness lateness(kRate);
        double leftOut = 0;
        int steps = 0;
        for (const double answer : answers) {
            const qint64 late = lateness.answer(answer, false);
            QVERIFY(late != StreamLateness::kHeldUp);
            if (late > 0) {
                leftOut += double(late);
                ++steps;
            }
        }
        QVERIFY2(std::abs(fell - leftOut) <= frames(3),
                 qPrintable(QString("%1 ms left out in %2 steps, %3 ms fallen behind")
                                .arg(leftOut * 1000 / kRate)
                                .arg(steps)
                                .arg(fell * 1000 / kRate)));
    }

    void aDeviceClockIsFollowed_data()
    {
        QTest::addColumn<double>("ppm");
        QTest::addColumn<double>("stale");
        QTest::addColumn<double>("jitterMs");
        QTest::newRow("PulseAudio, on the clock") << 0.0 << 0.0 << 0.02;
        QTest::newRow("PulseAudio, a card 200 ppm slow") << -200.0 << 0.0 << 0.02;
        QTest::newRow("PulseAudio, a card 200 ppm fast") << 200.0 << 0.0 << 0.02;
        QTest::newRow("PipeWire, on the clock") << 0.0 << frames(3) << 0.5;
        QTest::newRow("PipeWire, a card 500 ppm slow") << -500.0 << frames(3) << 0.5;
        QTest::newRow("PipeWire, a card 500 ppm fast") << 500.0 << frames(3) << 0.5;
    }

    // Answers that only drift, or only wobble as PipeWire's do: nothing is
    // left out of ten minutes (a card's slow clock is what is heard, and
    // leaving frames out for it would cut the sound).
    void aDeviceClockIsFollowed()
    {
        QFETCH(double, ppm);
        QFETCH(double, stale);
        QFETCH(double, jitterMs);
        for (unsigned seed = 1; seed <= 5; ++seed) {
            const Outcome outcome = listen(kRate * ppm / 1e6, 600, seed, stale, frames(jitterMs));
            QVERIFY2(outcome.steps == 0 && outcome.heldUp == 0,
                     qPrintable(QString("seed %1: %2 ms left out in %3 steps")
                                    .arg(seed)
                                    .arg(outcome.leftOut * 1000 / kRate)
                                    .arg(outcome.steps)));
        }
    }

    // A stream that goes on falling behind (a server held up) is waited
    // for and taken out once it plays on at its pace; held up for longer
    // than can be taken out, it is played late, and the level it plays at
    // then is the one kept.
    void aStreamFallingBehindIsWaitedFor()
    {
        StreamLateness lateness(kRate);
        double level = 0;
        std::vector<qint64> told;
        const auto window = [&](double fallPerAnswer) {
            for (int i = 0; i < StreamLateness::kWindow; ++i) {
                level -= fallPerAnswer;
                if (const qint64 late = lateness.answer(level, false))
                    told.push_back(late);
            }
        };
        window(0);
        window(0);
        window(frames(2)); // 16 ms behind, and still falling
        window(frames(2));
        QVERIFY(told.empty());
        window(0);
        window(0);
        QCOMPARE(told.size(), size_t(1));
        // The three highest of each window averaged, the window before
        // still falling: what it fell by until it played at its pace.
        QVERIFY2(std::abs(double(told.at(0)) - frames(32)) <= frames(4), qPrintable(QString::number(told.at(0))));
        told.clear();
        level -= frames(StreamLateness::kMaxLateMs + 100);
        window(0);
        window(0);
        QCOMPARE(told, std::vector<qint64>{StreamLateness::kHeldUp});
        told.clear();
        for (int i = 0; i < 4; ++i)
            window(0);
        QVERIFY(told.empty());
    }

    // A press waiting to cut in is placed first: the step waits, and is
    // taken out whole once the press is placed.
    void aStepWaitsForAPress()
    {
        StreamLateness lateness(kRate);
        const auto window = [&](double level, bool press) {
            qint64 told = 0;
            for (int i = 0; i < StreamLateness::kWindow; ++i)
                told += lateness.answer(level, press);
            return told;
        };
        QCOMPARE(window(0, false), qint64(0));
        QCOMPARE(window(0, false), qint64(0));
        QCOMPARE(window(-frames(10), true), qint64(0));
        QCOMPARE(window(-frames(10), true), qint64(0));
        QCOMPARE(window(-frames(10), true), qint64(0));
        QCOMPARE(window(-frames(10), false), qint64(std::lround(frames(10))));
        // A timing begun anew learns its level afresh: no step from before.
        lateness.reset();
        QCOMPARE(window(-frames(50), false), qint64(0));
        QCOMPARE(window(-frames(50), false), qint64(0));
        QCOMPARE(window(-frames(50), false), qint64(0));
    }
};

QTEST_APPLESS_MAIN(tst_StreamLateness)
#include "tst_StreamLateness.moc"
