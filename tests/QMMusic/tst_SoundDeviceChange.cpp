// A running metronome through what a desktop does to its sound device, on a
// sound server of the test's own with two null sinks: the default sink
// switched to the other one and back, the sink unloaded and loaded again
// (headphones unplugged and plugged in), the sink suspended and resumed.
// From the recordings of the sinks' monitors: the first beat after each
// change is heard on the sink the stream now plays to, and every beat after
// it, each on the metronome's grid (by the monotonic time the recordings
// date their frames with), and nobody is told that sound is unavailable.
// The beats are pulses of the test's own, so each begins on a frame that can
// be told exactly. A run in which the server itself stood still (its sink's
// frames missing from the recording: a machine too busy for the server) is
// taken again, up to three times; a fault of the program's own fails at
// once.
//
// PulseAudio by default (test.sh's runs ask for it); PipeWire with its
// PulseAudio service when STRUMVALE_TEST_SOUND_SERVER=pipewire, skipped
// where PipeWire is not installed.

#include "AppTestMain.h"

#include "../../bench/DeviceChanges.h"
#include "../QMMultiMedia/WavFixture.h"

#include <QMMultiMedia/SampleEngine.h>
#include <QMMultiMedia/SoundNotice.h>
#include <QMMusic/Metronome.h>
#include <QMMusic/MetronomeControls.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>

using devicechange::Change;
using devicechange::MonitorRecorder;
using devicechange::Server;
using QMMultiMedia::SampleEngine;

namespace {

constexpr int kBpm = 208;
constexpr double kPeriodNs = 60e9 / kBpm;
constexpr double kPeriodFrames = 60.0 * MonitorRecorder::kRate / kBpm;
// The beats: a pulse of this level, 4 ms long.
constexpr int kLevel = 8000;
// A beat due this soon after a change has returned may still go to the sink
// the stream left.
constexpr double kMarginNs = 40e6;
// A beat is on its grid within this much: the recordings date their frames
// by when they arrive, to about a millisecond, and a server that plays a
// stream a quantum late (PipeWire) has it put back within a second.
constexpr double kOnGridNs = 15e6;

// One step of a row: a change, then where the stream plays.
struct Step
{
    Change change;
    QString sink;      // the sink the stream plays to after it; empty: none
    bool newRecording; // that sink has come anew or woken: recorded afresh
                       // (PipeWire hands a recording begun before its sink
                       // was suspended only silence once it resumes)
    bool sameGrid;     // its beats keep the wall-clock grid (a sink resumed
                       // plays on from where its clock stopped)
};

} // namespace

Q_DECLARE_METATYPE(Step)

namespace {

struct Segment
{
    std::shared_ptr<MonitorRecorder> recorder;
    double fromNs = 0; // beats due from here on must be heard
    double toNs = 0;
    bool sameGrid = true;
};

} // namespace

class tst_SoundDeviceChange : public QObject
{
    Q_OBJECT

    Server m_server = Server::PulseAudio;
    QTemporaryDir m_dir;
    std::unique_ptr<devicechange::ServerProcess> m_process;

    // Whether the beats in a segment came through: empty, or what went
    // wrong. The first beat due after the change is heard on the sink the
    // stream now plays to, at its time on the grid the beats kept before,
    // and every beat after it until the next change (a sink resumed plays
    // on from where its clock stood: its first beat comes within a beat,
    // and the others on the grid that one begins).
    static QString checkSegment(const Segment& segment, const QString& name, double gridNs)
    {
        const std::vector<qint16> samples = segment.recorder->samples();
        std::vector<double> times;
        for (qint64 frame : devicechange::onsets(samples, kLevel)) {
            const double at = segment.recorder->timeOfFrame(frame);
            if (at >= segment.fromNs - kMarginNs && at <= segment.toNs)
                times.push_back(at);
        }
        const QString heard = describe(times, segment.fromNs);
        double first = gridNs + std::ceil((segment.fromNs - gridNs) / kPeriodNs) * kPeriodNs;
        if (!segment.sameGrid) {
            if (times.empty() || times.front() > segment.fromNs + kPeriodNs)
                return QStringLiteral("%1: no beat on %2 within a beat of the change (heard: %3)")
                    .arg(name, segment.recorder->sink(), heard);
            first = times.front();
        }
        for (double due = first; due <= segment.toNs; due += kPeriodNs) {
            if (std::none_of(times.begin(), times.end(), [due](double t) { return std::abs(t - due) <= kOnGridNs; }))
                return QStringLiteral("%1: the beat due %2 ms after the change was not heard on %3 at its time "
                                      "(heard: %4)")
                    .arg(name)
                    .arg((due - segment.fromNs) / 1e6, 0, 'f', 1)
                    .arg(segment.recorder->sink(), heard);
        }
        return QString();
    }

    static QString describe(const std::vector<double>& times, double fromNs)
    {
        QStringList list;
        for (double t : times)
            list << QString::number((t - fromNs) / 1e6, 'f', 1);
        return list.isEmpty() ? QStringLiteral("nothing") : list.join(QStringLiteral(", ")) + QStringLiteral(" ms");
    }

    // One run of a row; empty, or what went wrong, and whether the server
    // itself was held up meanwhile (frames of the sink missing from its
    // recording: nothing a program can play into).
    QString runSteps(const QVector<Step>& steps, bool* serverHeldUp)
    {
        *serverHeldUp = false;
        if (!devicechange::makeDefault(devicechange::homeSink()))
            return QStringLiteral("the home sink could not be made the default");
        std::map<QString, std::shared_ptr<MonitorRecorder>> recorders;
        for (const QString& sink : {devicechange::homeSink(), devicechange::otherSink()}) {
            recorders[sink] = std::make_shared<MonitorRecorder>(sink);
            recorders[sink]->start();
        }
        const std::shared_ptr<MonitorRecorder> gridRecorder = recorders[devicechange::homeSink()];
        std::vector<Segment> segments;
        double firstChange = 0;
        {
            QMMusic::Metronome metronome(nullptr);
            metronome.findChild<QMMusic::MetronomeControls*>()->setTempo(kBpm);
            // Settled: beats on the home sink.
            QElapsedTimer settling;
            settling.start();
            while (devicechange::onsets(gridRecorder->samples(), kLevel).size() < 5 && settling.elapsed() < 10000)
                devicechange::pass(50);
            if (devicechange::onsets(gridRecorder->samples(), kLevel).size() < 5)
                return QStringLiteral("the metronome was not heard before the change");
            devicechange::pass(600);
            firstChange = devicechange::steadyNs();
            for (const Step& step : steps) {
                const double before = devicechange::steadyNs();
                if (!segments.empty())
                    segments.back().toNs = before - kMarginNs;
                if (!devicechange::change(*m_process, step.change))
                    return QStringLiteral("pactl failed");
                double after = devicechange::steadyNs();
                if (!step.sink.isEmpty()) {
                    std::shared_ptr<MonitorRecorder>& recorder = recorders[step.sink];
                    if (step.newRecording) {
                        recorder = std::make_shared<MonitorRecorder>(step.sink);
                        recorder->start();
                        // Beats due before its recording runs cannot be told.
                        QElapsedTimer waited;
                        waited.start();
                        while (recorder->frames() < size_t(MonitorRecorder::kChunk) && waited.elapsed() < 5000)
                            devicechange::pass(5);
                        after = std::max(after, recorder->timeOfFrame(0));
                    }
                    segments.push_back({recorder, after + kMarginNs, 0, step.sameGrid});
                }
                devicechange::pass(1800);
            }
            segments.back().toNs = devicechange::steadyNs() - kMarginNs;
        }
        devicechange::pass(300);
        for (auto& recorder : recorders)
            recorder.second->stop();
        for (const Segment& segment : segments)
            segment.recorder->stop();

        // The grid: where the beats on the home sink stood before the first
        // change.
        std::vector<double> phases;
        for (qint64 frame : devicechange::onsets(gridRecorder->samples(), kLevel)) {
            const double at = gridRecorder->timeOfFrame(frame);
            if (at < firstChange - kMarginNs)
                phases.push_back(std::fmod(firstChange - at, kPeriodNs));
        }
        if (phases.size() < 3)
            return QStringLiteral("too few beats before the change");
        std::nth_element(phases.begin(), phases.begin() + long(phases.size() / 2), phases.end());
        const double gridNs = firstChange - phases[phases.size() / 2];
        for (size_t i = 0; i < segments.size(); ++i) {
            const QString failure = checkSegment(segments[i], QStringLiteral("after change %1").arg(i + 1), gridNs);
            if (failure.isEmpty())
                continue;
            // Where the server stood still, the sink played nothing, and
            // not only the program's stream lost its frames.
            for (const Segment& segment : segments)
                *serverHeldUp = *serverHeldUp
                    || segment.recorder->lostNs(firstChange - kMarginNs, segment.toNs) > 0
                    || gridRecorder->lostNs(firstChange - kPeriodNs, segment.toNs) > 0;
            return failure;
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        const bool pipewire = qgetenv("STRUMVALE_TEST_SOUND_SERVER") == "pipewire";
        m_server = pipewire ? Server::PipeWire : Server::PulseAudio;
        QVERIFY(m_dir.isValid());
        m_process = std::make_unique<devicechange::ServerProcess>(m_server, QStringLiteral(STRUMVALE_SOURCE_DIR),
                                                                 m_dir.filePath(QStringLiteral("server")));
        if (!m_process->installed()) {
            if (!pipewire && qgetenv("STRUMVALE_SOUND_SERVER") == "required")
                QFAIL("pulseaudio is missing, though the run asks for a sound server");
            QSKIP(qPrintable(devicechange::serverName(m_server) + QStringLiteral(" is not installed")));
        }
        const QString why = m_process->start();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // The metronome's sounds: pulses that begin on one frame.
        QDir().mkpath(QStringLiteral("Resources"));
        for (const char* name : {"tick.wav", "bell.wav"})
            QVERIFY(wav::writeLevel(QStringLiteral("Resources/") + name, kLevel, 176));
        // Sanitizer builds on two busy processors fall behind a small
        // buffer now and then; the device changes do not depend on it.
        SampleEngine::setLatencyMs(60);
        QSignalSpy opened(SampleEngine::instance(), &SampleEngine::outputOpened);
        SampleEngine::instance()->warmUp();
        QVERIFY(opened.wait(10000));
        QVERIFY2(opened.at(0).at(0).toBool(), "the engine did not open the sound server");
    }

    void cleanupTestCase()
    {
        if (m_process)
            m_process->stop();
    }

    void beatsComeThroughAChange_data()
    {
        QTest::addColumn<QVector<Step>>("steps");
        const QString home = devicechange::homeSink();
        const QString other = devicechange::otherSink();
        QTest::newRow("default sink switched away and back")
            << QVector<Step>{{Change::SwitchAway, other, false, true}, {Change::SwitchBack, home, false, true}};
        QTest::newRow("sink unloaded and loaded again")
            << QVector<Step>{{Change::Unload, other, false, true}, {Change::Reload, home, true, true}};
        QTest::newRow("sink suspended and resumed")
            << QVector<Step>{{Change::Suspend, QString(), false, true}, {Change::Resume, home, true, false}};
    }

    void beatsComeThroughAChange()
    {
        QFETCH(QVector<Step>, steps);
        QSignalSpy unavailable(QMMultiMedia::SoundNotice::instance(), &QMMultiMedia::SoundNotice::soundUnavailable);
        // A machine too busy for the server itself (its sink stood still,
        // as its recording shows) spoils a run: taken again, up to three
        // times. What the program alone did wrong fails at once.
        for (int attempt = 1;; ++attempt) {
            bool serverHeldUp = false;
            const QString failure = runSteps(steps, &serverHeldUp);
            if (failure.isEmpty())
                break;
            if (!serverHeldUp || attempt == 3)
                QFAIL(qPrintable(failure + (serverHeldUp ? QStringLiteral(" (the server was held up in every try)")
                                                         : QString())));
            qWarning("try %d spoiled by the server standing still: %s", attempt, qPrintable(failure));
        }
        // Nothing was unavailable: the user is told nothing.
        QCOMPARE(unavailable.count(), 0);
    }
};

STRUMVALE_APP_TEST_MAIN(tst_SoundDeviceChange)
#include "tst_SoundDeviceChange.moc"
