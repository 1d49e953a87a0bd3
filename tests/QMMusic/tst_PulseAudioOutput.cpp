// What the pages play, as it reaches a real sound server: a PulseAudio null
// sink of the test's own, recorded from its monitor. The banjo page's chord,
// a board's note, a tuner's string and the metronome's ticks must arrive
// whole (the recording is exactly the samples mixed at their volume, with no
// gap), at their pitch, the chord's strings on one frame and the ticks on
// their grid. Skipped only where no server can be reached; test.sh always
// starts one and then asks for it (STRUMVALE_SOUND_SERVER=required).
//
// A machine far busier than the stream allows for makes the server run dry
// now and then, which the server reports: a recording spoiled that way is
// taken again (up to three times). A fault of the program's own fails at
// once, since nothing reports it.

#include "AppTestMain.h"

#include "../QMMultiMedia/SoundMeasures.h"
#include "../QMMultiMedia/WavFixture.h"
#include "../../bench/SinkRecorder.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMultiMedia/NativeAudioPlayer.h>
#include <QMMultiMedia/SampleBackend.h>
#include <QMMultiMedia/SampleEngine.h>
#include <QMMultiMedia/SampleMixer.h>
#include <QMMultiMedia/PulseAudioOutput.h>
#include <QMMusic/BanjoChordsMainPage.h>
#include <QMMusic/GuitarBoard.h>
#include <QMMusic/GuitarTuner.h>
#include <QMMusic/Metronome.h>
#include <QMMusic/MetronomeControls.h>
#include <QMMusic/TuneButton.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sndfile.h>

#include <climits>
#include <cmath>

using QMMultiMedia::AudioPoolPlayer;
using QMMultiMedia::NativeAudioPlayer;
using QMMultiMedia::SampleEngine;
using QMMultiMedia::SoundSample;

namespace {

constexpr int kRate = 44100;

// A file's first channel as 16-bit values, read as the engine reads it.
QVector<qint16> readPcm(const QString& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    QVector<qint16> out;
    if (!file)
        return out;
    QVector<qint16> chunk(4096 * info.channels);
    sf_count_t n;
    while ((n = sf_readf_short(file, chunk.data(), 4096)) > 0) {
        for (sf_count_t f = 0; f < n; ++f)
            out.append(chunk[int(f * info.channels)]);
    }
    sf_close(file);
    return out;
}

QString runPactl(const QStringList& args, bool* ok = nullptr)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), args);
    const bool done = pactl.waitForFinished(10000) && pactl.exitStatus() == QProcess::NormalExit
        && pactl.exitCode() == 0;
    if (ok)
        *ok = done;
    return QString::fromLocal8Bit(pactl.readAllStandardOutput()).trimmed();
}

// The monitor of the test's own sink, recorded by parec while the test plays.
class SinkRecorder
{
public:
    explicit SinkRecorder(const QString& sink)
    {
        m_parec.setProgram(QStringLiteral("parec"));
        m_parec.setArguments({QStringLiteral("--device=") + sink + QStringLiteral(".monitor"),
                              QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                              QStringLiteral("--channels=2"), QStringLiteral("--raw"),
                              QStringLiteral("--latency-msec=100")});
        QObject::connect(&m_parec, &QProcess::readyReadStandardOutput,
                         [this] { m_bytes += m_parec.readAllStandardOutput(); });
    }
    ~SinkRecorder() { stop(); }

    // True once the recording runs (the sink's silence arrives).
    bool start()
    {
        m_parec.start();
        if (!m_parec.waitForStarted(5000))
            return false;
        QElapsedTimer t;
        t.start();
        while (m_bytes.size() < kRate / 10 * 4 && t.elapsed() < 5000)
            QTest::qWait(10);
        return m_bytes.size() >= kRate / 10 * 4;
    }
    void stop()
    {
        if (m_parec.state() == QProcess::NotRunning)
            return;
        m_bytes += m_parec.readAllStandardOutput();
        m_parec.terminate();
        m_parec.waitForFinished(3000);
        m_bytes += m_parec.readAllStandardOutput();
    }
    // The left channel; the right must be the same for these mono sounds.
    QVector<int> left(bool* rightSame) const
    {
        const auto* s = reinterpret_cast<const qint16*>(m_bytes.constData());
        const int frames = m_bytes.size() / 4;
        QVector<int> out(frames);
        *rightSame = true;
        for (int f = 0; f < frames; ++f) {
            out[f] = s[2 * f];
            *rightSame = *rightSame && s[2 * f] == s[2 * f + 1];
        }
        return out;
    }

private:
    QProcess m_parec;
    QByteArray m_bytes;
};

int firstSound(const QVector<int>& v, int from = 0)
{
    for (int i = from; i < v.size(); ++i)
        if (v[i] != 0)
            return i;
    return -1;
}

// The samples mixed at gain from onset, as the mixer sums them (in float,
// rounded once).
QVector<int> mixedAt(const QVector<QVector<qint16>>& sounds, float gain, int length)
{
    QVector<float> sum(length, 0.0f);
    for (const QVector<qint16>& s : sounds)
        for (int i = 0; i < std::min(length, s.size()); ++i)
            sum[i] += s[i] * gain;
    QVector<int> out(length);
    for (int i = 0; i < length; ++i)
        out[i] = int(std::clamp(std::lround(sum[i]), -32768L, 32767L));
    return out;
}

// The notes as the program's mixer renders them from silence, each group at
// its frame: what the sink must hold, limiter and all.
QVector<int> mixerRender(const QVector<QPair<int, QVector<QVector<qint16>>>>& groups, float gain, int length)
{
    QMMultiMedia::SampleMixer mixer;
    quint64 id = 1;
    for (const auto& group : groups) {
        for (const QVector<qint16>& note : group.second) {
            QMMultiMedia::SampleMixer::Start start{id++, std::make_shared<const QMMultiMedia::SoundSample>(note, 1),
                                                   gain};
            start.atFrame = group.first;
            mixer.start({start});
        }
    }
    QVector<qint16> out(length * 2);
    mixer.render(out.data(), length);
    QVector<int> left(length);
    for (int i = 0; i < length; ++i)
        left[i] = out[2 * i];
    return left;
}

// Where the recording differs from what should have sounded, and the longest
// run of exact silence while it should have sounded: a gap in the stream.
struct Difference
{
    int worst = 0;
    int worstAt = -1;
    int longestGap = 0;
};

Difference compare(const QVector<int>& recorded, int onset, const QVector<int>& expected, int limit = INT_MAX)
{
    Difference d;
    int gap = 0;
    for (int i = 0; i < std::min(limit, expected.size()); ++i) {
        const int got = onset + i < recorded.size() ? recorded[onset + i] : 0;
        const int diff = std::abs(got - expected[i]);
        if (diff > d.worst) {
            d.worst = diff;
            d.worstAt = i;
        }
        gap = got == 0 && expected[i] != 0 ? gap + 1 : 0;
        d.longestGap = std::max(d.longestGap, gap);
    }
    return d;
}

QString describe(const Difference& d)
{
    return QString("differs by up to %1 at frame %2 after the onset, longest gap %3 frames")
        .arg(d.worst)
        .arg(d.worstAt)
        .arg(d.longestGap);
}

double noteFrequency(const QString& note)
{
    return 440.0 * std::pow(2.0, (sound::midiOf(note) - 69) / 12.0);
}

double recordedPitch(const QVector<int>& recorded, int onset, double nominal)
{
    sound::Decoded d;
    d.rate = kRate;
    d.channels = 1;
    for (int i = onset; i < std::min(recorded.size(), onset + kRate); ++i)
        d.samples.push_back(recorded[i] / 32768.0);
    return sound::partialFrequency(d, nominal, 0.1, 0.6);
}

// Runs a recorded case; a failure while the server reported running dry (a
// machine too busy for the stream, as SampleBackend::reportedGaps() counts
// it) is tried again, a failure without one stands. A stream that starts or
// wakes is given its sound before it plays, so a press that loses its first
// milliseconds there is the program's own fault and is never forgiven.
#define RECORDED_CASE(...)                                                                          \
    for (int attempt = 1;; ++attempt) {                                                              \
        const int gapsBefore = QMMultiMedia::SampleBackend::reportedGaps();                          \
        QString failure;                                                                             \
        __VA_ARGS__;                                                                                 \
        if (failure.isEmpty())                                                                       \
            break;                                                                                   \
        const bool spoiled = QMMultiMedia::SampleBackend::reportedGaps() != gapsBefore;             \
        if (!spoiled || attempt == 3)                                                                \
            QFAIL(qPrintable(failure + (spoiled ? " (the server ran dry in every try)" : "")));     \
        qWarning("try %d spoiled by the server running dry: %s", attempt, qPrintable(failure));     \
    }

#define CHECK(condition, message)                                                                    \
    if (!(condition)) {                                                                              \
        failure = QString(message);                                                                  \
        return;                                                                                      \
    }

} // namespace

class tst_PulseAudioOutput : public QObject
{
    Q_OBJECT

    QString m_sink;
    QString m_module;
    QTemporaryDir m_dir;

    // Waits for the pool's sounds to end.
    static bool poolIdle(int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            if (SampleEngine::instance()->soundCount() == 0 && SampleEngine::instance()->waitingCount() == 0)
                return true;
            QTest::qWait(20);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        bool reachable = false;
        const QString info = runPactl({QStringLiteral("info")}, &reachable);
        if (!reachable) {
            if (qgetenv("STRUMVALE_SOUND_SERVER") == "required")
                QFAIL("no sound server reachable, though the run started one");
            QSKIP("no sound server reachable (PULSE_SERVER or the user's session): the silent clock's tests "
                  "cover this machine");
        }
        // A sink of the test's own: other tests play to the default one.
        m_sink = QStringLiteral("strumvale_test_%1").arg(QCoreApplication::applicationPid());
        bool loaded = false;
        m_module = runPactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                             QStringLiteral("sink_name=") + m_sink, QStringLiteral("rate=44100")},
                            &loaded);
        QVERIFY2(loaded, "the null sink could not be loaded");
        qputenv("PULSE_SINK", m_sink.toUtf8());
        // Sanitizer builds on a machine shared by parallel tests fall behind
        // a small buffer now and then; what is checked here (every frame
        // there, on its frame, at its level) does not depend on it, and
        // bench_SoundPress measures the latency of the program's own.
        SampleEngine::setLatencyMs(100);
        QVERIFY(m_dir.isValid());
        // The pages name their samples below the working directory.
        QFile::remove(QStringLiteral("Resources"));
        QVERIFY(QFile::link(QStringLiteral(STRUMVALE_RESOURCES_DIR), QStringLiteral("Resources")));
        QSignalSpy opened(SampleEngine::instance(), &SampleEngine::outputOpened);
        SampleEngine::instance()->warmUp();
        QVERIFY(opened.wait(10000));
        QVERIFY2(opened.at(0).at(0).toBool(), "the engine did not open the sound server");
    }

    void cleanupTestCase()
    {
        QFile::remove(QStringLiteral("Resources"));
        if (!m_module.isEmpty())
            runPactl({QStringLiteral("unload-module"), m_module});
    }

    void chordArrivesWholeWithItsStringsTogether()
    {
        RECORDED_CASE([&] {
            SinkRecorder recorder(m_sink);
            CHECK(recorder.start(), "the recording did not start");
            QMMusic::BanjoChordsMainPage page;
            QSignalSpy asked(AudioPoolPlayer::instance(), &AudioPoolPlayer::playRequested);
            QTest::mouseClick(page.findChild<QPushButton*>(QStringLiteral("PlayButton")), Qt::LeftButton);
            CHECK(asked.count() >= 3, "the page asked for no chord");
            CHECK(poolIdle(15000), "the chord did not end");
            QTest::qWait(100);
            recorder.stop();

            bool rightSame = false;
            const QVector<int> recorded = recorder.left(&rightSame);
            CHECK(rightSame, "the channels differ");
            const int onset = firstSound(recorded);
            CHECK(onset >= 0, "the recording is silent");
            QVector<QVector<qint16>> notes;
            int length = 0;
            for (const QList<QVariant>& call : asked) {
                notes << readPcm(call.at(0).toString());
                CHECK(!notes.last().isEmpty(), "a note cannot be read");
                length = std::max(length, notes.last().size());
            }
            // The page plays at volume 50. Any string a frame off, any gap
            // or a wrong level shows here.
            const Difference d = compare(recorded, onset, mixerRender({{0, notes}}, 0.5f, length));
            CHECK(d.worst <= 2 && d.longestGap == 0, describe(d));
        }());
    }

    // A chord pressed while the last one still rings cuts into what the
    // stream holds (100 ms here): it is heard before the sound queued at
    // the press would have ended, not behind it, and the ringing chord goes
    // on untouched around it. Checked in the stream's own frames, so a busy
    // machine cannot make it pass or fail; how many milliseconds the press
    // took is bench_SoundPress's to measure.
    void pressCutsIntoARingingChord()
    {
        RECORDED_CASE([&] {
            bench::SinkRecorder recorder;
            recorder.useSink(m_sink);
            QString error;
            CHECK(recorder.start(&error), "the recording did not start: " + error);
            QMMusic::BanjoChordsMainPage page;
            QSignalSpy asked(AudioPoolPlayer::instance(), &AudioPoolPlayer::playRequested);
            QSignalSpy started(SampleEngine::instance(), &SampleEngine::soundStarted);
            auto* play = page.findChild<QPushButton*>(QStringLiteral("PlayButton"));
            const size_t before = recorder.frames();
            QTest::mouseClick(play, Qt::LeftButton);
            QElapsedTimer wait;
            wait.start();
            while (recorder.firstSound(before) < 0 && wait.elapsed() < 5000)
                QTest::qWait(5);
            const qint64 first = recorder.firstSound(before);
            CHECK(first >= 0, "the first chord was not heard");
            QTest::qWait(400);
            // The first chord's frame in the mixer, and how far the stream
            // had been written when the second was pressed: without cutting
            // in, the second would begin there.
            CHECK(!started.isEmpty(), "the first chord did not start");
            qint64 firstFrame = started.at(0).at(1).toLongLong();
            for (const QList<QVariant>& s : qAsConst(started))
                firstFrame = std::min(firstFrame, s.at(1).toLongLong());
            const qint64 pressed = bench::steadyNs();
            const qint64 queuedEnd = SampleEngine::instance()->framesRendered();
            QTest::mouseClick(play, Qt::LeftButton);
            CHECK(poolIdle(15000), "the chords did not end");
            QTest::qWait(100);
            recorder.stop();
            double origin = 0;
            const std::vector<qint16> taken = recorder.take(&origin);
            const QVector<int> recorded(taken.begin(), taken.end());
            QVector<QVector<qint16>> notes;
            int length = 0;
            for (const QList<QVariant>& call : asked) {
                if (notes.size() == asked.size() / 2)
                    break;
                notes << readPcm(call.at(0).toString());
                length = std::max(length, notes.last().size());
            }
            CHECK(asked.size() >= 6 && notes.size() * 2 == asked.size(), "not two chords asked for");
            // Where the recording leaves the first chord: the second's onset.
            const QVector<int> alone = mixerRender({{0, notes}}, 0.5f, length + SoundSample::kRate);
            int second = -1;
            for (int i = 0; i < alone.size() && first + i < recorded.size(); ++i) {
                if (std::abs(recorded[int(first) + i] - alone[i]) > 2) {
                    second = int(first) + i;
                    break;
                }
            }
            CHECK(second > first, "the second chord was not heard");
            qInfo("press to the second chord at the sink: about %.0f ms",
                  (recorder.timeOfFrame(second) - double(pressed)) / 1e6);
            // Both chords whole, each string on its frame, nothing lost
            // where the second cut in: it begins within a block of its
            // frame, which the mixer's own render of both finds exactly.
            int lead = 0;
            const QVector<int> lone = mixerRender({{0, notes}}, 0.5f, 4410);
            while (lead < lone.size() && std::abs(lone[lead]) <= 2)
                ++lead;
            Difference best;
            best.worst = -1;
            int bestAt = 0;
            for (int at = second - lead - 2; at <= second - lead + QMMultiMedia::SampleMixer::kLookAheadFrames + 2; ++at) {
                const int span = at - int(first) + 4410;
                const QVector<int> both = mixerRender({{0, notes}, {at - int(first), notes}}, 0.5f, span);
                const Difference d = compare(recorded, int(first), both, span);
                if (best.worst < 0 || d.worst < best.worst) {
                    best = d;
                    bestAt = at;
                }
                if (d.worst <= 2)
                    break;
            }
            CHECK(best.worst <= 2 && best.longestGap == 0, describe(best));
            // The recording holds the stream's frames one for one (nothing
            // is missing between the chords): the second chord's frame in
            // the mixer is the first's plus their distance there.
            const qint64 secondFrame = firstFrame + (bestAt - first);
            CHECK(secondFrame < queuedEnd,
                  QString("the second chord began %1 frames after the sound queued at its press ended: it waited "
                          "behind it instead of cutting in")
                      .arg(secondFrame - queuedEnd));
        }());
    }

    void boardNoteAndTunerStringArriveAtTheirPitch_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("guitar board, F#2") << "board";
        QTest::newRow("guitar tuner, low E") << "tuner";
    }

    void boardNoteAndTunerStringArriveAtTheirPitch()
    {
        QFETCH(QString, source);
        RECORDED_CASE([&] {
            SinkRecorder recorder(m_sink);
            CHECK(recorder.start(), "the recording did not start");
            QSignalSpy asked(AudioPoolPlayer::instance(), &AudioPoolPlayer::playRequested);
            std::unique_ptr<QWidget> widget;
            if (source == "board") {
                auto* board = new QMMusic::GuitarBoard(nullptr);
                widget.reset(board);
                board->setFixedSize(800, 194);
                QTest::mousePress(board, Qt::LeftButton, {}, QPoint(182, 136));
            } else {
                auto* tuner = new QMMusic::GuitarTuner(nullptr);
                widget.reset(tuner);
                tuner->show();
                CHECK(QTest::qWaitForWindowExposed(tuner), "the tuner is not shown");
                QTest::mouseClick(tuner->button(0), Qt::LeftButton);
            }
            CHECK(asked.count() == 1, "not one note asked for");
            const QString file = asked.at(0).at(0).toString();
            CHECK(poolIdle(15000), "the note did not end");
            QTest::qWait(100);
            recorder.stop();

            bool rightSame = false;
            const QVector<int> recorded = recorder.left(&rightSame);
            CHECK(rightSame, "the channels differ");
            const int onset = firstSound(recorded);
            CHECK(onset >= 0, "the recording is silent");
            const QVector<qint16> note = readPcm(file);
            const Difference d = compare(recorded, onset, mixerRender({{0, {note}}}, 0.5f, note.size()));
            CHECK(d.worst <= 1 && d.longestGap == 0, describe(d));
            // The note's name is the last part of its file name.
            const QString name = QFileInfo(file).completeBaseName().section('_', -1);
            const double nominal = noteFrequency(name);
            const double heard = recordedPitch(recorded, onset, nominal);
            CHECK(std::abs(sound::cents(heard, nominal)) < 5,
                  QString("%1: %2 Hz heard, %3 Hz meant").arg(name).arg(heard).arg(nominal));
        }());
    }

    void metronomeTicksOnItsGridWithoutGaps()
    {
        RECORDED_CASE([&] {
        const QVector<qint16> tick = readPcm(QStringLiteral("Resources/tick.wav"));
        const QVector<qint16> bell = readPcm(QStringLiteral("Resources/bell.wav"));
        CHECK(!tick.isEmpty() && !bell.isEmpty(), "the sounds cannot be read");
        SinkRecorder recorder(m_sink);
        CHECK(recorder.start(), "the recording did not start");
        constexpr int bpm = 208;
        {
            QMMusic::Metronome metronome(nullptr);
            metronome.findChild<QMMusic::MetronomeControls*>()->setTempo(bpm);
            // Five bars: a busy machine may leave out a beat or two (by
            // design), and at least two bells must still be heard. Stopped
            // 0.4 of a period after a beat's time, once its tick has ended:
            // the metronome's end cuts a sound that is still playing.
            QTest::qWait(5885);
        }
        QTest::qWait(1200);
        recorder.stop();

        bool rightSame = false;
        const QVector<int> recorded = recorder.left(&rightSame);
        CHECK(rightSame, "the channels differ");
        const int first = firstSound(recorded);
        CHECK(first >= 0, "the recording is silent");
        // Each beat after the first sound is a tick or a bell on the grid:
        // taken out of the recording, nothing may remain.
        const double period = 60.0 * kRate / bpm;
        QVector<int> rest = recorded;
        int beats = 0, bells = 0;
        for (int k = 0;; ++k) {
            const int at = first + int(std::lround(k * period));
            if (at >= rest.size() || firstSound(rest, at) < 0)
                break;
            if (firstSound(rest, at) > at + 2)
                continue; // a beat that sounded nothing (the first, or after the end)
            // Within a frame of the grid, either sound.
            int best = -1, bestOffset = 0;
            const QVector<qint16>* bestSound = nullptr;
            for (const QVector<qint16>* s : {&tick, &bell}) {
                for (int offset = -1; offset <= 1; ++offset) {
                    // Up to the next beat: a bell rings on under the ticks
                    // that follow it.
                    const Difference d =
                        compare(rest, at + offset, mixedAt({*s}, 1.0f, s->size()), int(period) - 2);
                    if (best < 0 || d.worst < best) {
                        best = d.worst;
                        bestOffset = offset;
                        bestSound = s;
                    }
                }
            }
            CHECK(best <= 1, QString("beat %1 is neither tick nor bell on the grid (off by %2)").arg(k).arg(best));
            for (int i = 0; i < bestSound->size() && at + bestOffset + i < rest.size(); ++i)
                rest[at + bestOffset + i] -= (*bestSound)[i];
            ++beats;
            bells += bestSound == &bell;
        }
        // A beat whose time passed while the window was held up is left
        // out by design; every one that sounded must be whole and on the grid.
        CHECK(beats >= 5, QString("only %1 beats").arg(beats));
        CHECK(bells >= 2, "fewer than two bells");
        int left = 0;
        for (int v : rest)
            left = std::max(left, std::abs(v));
        CHECK(left <= 1, QString("%1 left after taking out %2 beats").arg(left).arg(beats));
        }());
    }

    void volumeMuteFailureAndEndAtTheServer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("volume");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<int>("level"); // -1: the sound fails
        QTest::newRow("full volume") << "level.wav" << 100.0 << false << 1000;
        QTest::newRow("volume 30.9 truncated") << "level.wav" << 30.9 << false << 300;
        QTest::newRow("muted") << "level.wav" << 80.0 << true << 0;
        QTest::newRow("missing file") << "missing.wav" << 100.0 << false << -1;
        QTest::newRow("corrupt file") << "corrupt.wav" << 100.0 << false << -1;
    }

    void volumeMuteFailureAndEndAtTheServer()
    {
        QFETCH(QString, file);
        QFETCH(double, volume);
        QFETCH(bool, muted);
        QFETCH(int, level);
        QVERIFY(wav::writeLevel(m_dir.filePath("level.wav"), 1000, kRate / 5));
        QVERIFY(wav::write(m_dir.filePath("corrupt.wav"), QByteArray("RIFF\x10\0\0\0WAVEjunkjunk", 20).repeated(50)));
        RECORDED_CASE([&] {
            SinkRecorder recorder(m_sink);
            CHECK(recorder.start(), "the recording did not start");
            NativeAudioPlayer player;
            QSignalSpy finished(&player, &NativeAudioPlayer::finished);
            QSignalSpy failed(&player, &NativeAudioPlayer::failed);
            player.setVolume(volume);
            if (muted)
                player.setMuted(true);
            player.play(m_dir.filePath(file));
            if (level < 0) {
                CHECK(failed.wait(10000), "no failure reported");
                QTest::qWait(300);
                CHECK(finished.count() == 0 && failed.count() == 1, "not one failure and no end");
                return;
            }
            CHECK(finished.wait(10000), "no end reported");
            QTest::qWait(200);
            CHECK(finished.count() == 1 && failed.count() == 0, "not one end and no failure");
            recorder.stop();
            bool rightSame = false;
            const QVector<int> recorded = recorder.left(&rightSame);
            CHECK(rightSame, "the channels differ");
            const int onset = firstSound(recorded);
            if (level == 0) {
                CHECK(onset == -1, "a muted sound was heard");
                return;
            }
            CHECK(onset >= 0, "the recording is silent");
            const Difference d = compare(recorded, onset, QVector<int>(kRate / 5, level));
            CHECK(d.worst == 0 && d.longestGap == 0, describe(d));
            CHECK(firstSound(recorded, onset + kRate / 5) == -1, "sound after the end");
        }());
    }
};

STRUMVALE_APP_TEST_MAIN(tst_PulseAudioOutput)
#include "tst_PulseAudioOutput.moc"
