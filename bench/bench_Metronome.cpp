// The metronome in real time, as a user hears and sees it. The sound is
// recorded at a null sink of the benchmark's own on the sound server
// (bench/SinkRecorder.h) and taken apart into its ticks and bells: where each
// began in the sink's sample clock, the drift of the last onset against the
// ideal grid, the jitter of the intervals, and the dropouts (any stretch that
// is not exactly the ticks and bells mixed, such as silence inside a sounding
// tick). A recording the server resampled (PipeWire at its own 48 kHz) is
// no longer the samples exactly: each sound is then found where it matches
// best, and one that matches less than nearly whole counts as a dropout.
// The faces are timed by the monotonic clock as before.
//
// Usage (in a folder holding Resources/tick.wav and bell.wav):
//   bench_Metronome [seconds] [bpm] [--changes] [--underrun] [--floor] [--busy] [--window S]
//     seconds: default 300; bpm: default 208;
//     --changes: three tempo changes (120, 60, then bpm) five seconds apart
//     first; the grid is measured after the last;
//     --underrun: another program's stream on the same sink that keeps
//     running dry (pacat at 20 ms, fed silence too slowly);
//     --floor: in the same run, a plain stream at the program's latency
//     (pacat at 20 ms, a 10 Hz square wave from sox, on a sink of its own)
//     is recorded as well: the dropouts it suffers are what the machine and
//     the server alone cost a stream, the floor for the metronome's;
//     --busy: four processes per core that only spin, from before the
//     metronome starts to the end (bench/BusyLoops.h), as a build beside
//     the program would keep the machine; with --floor the plain stream
//     suffers the same load;
//     --window S: beats counted per window of S seconds (default 30), the
//     fewest and most reported.
// At the end, each thread's scheduling as the kernel reports it, so that a
// run tells whether the sound threads got the priority they asked for.
// Needs a sound server (scripts/sound-server.sh starts one); without one only
// the faces are measured.

#include "BusyLoops.h"
#include "SinkRecorder.h"

#include <QMMultiMedia/SampleBackend.h>
#include <QMMultiMedia/SampleEngine.h>
#include <QMMultiMedia/SoundSample.h>
#include <QMMusic/Metronome.h>
#include <QMMusic/MetronomeControls.h>
#include <QMWidgets/App.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <QTimer>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Face
{
    qint64 due;
    qint64 shown;
};

struct Onset
{
    qint64 frame;
    bool bell;
};

// Takes the recording apart: wherever something sounds that is not yet
// explained, a tick or a bell must begin there exactly; it is taken out
// whole. What cannot be explained is a dropout (a gap in a sounding tick
// leaves the tick's own samples behind when it is taken out).
std::vector<Onset> takeApart(std::vector<int> rest, const std::vector<int>& tick, const std::vector<int>& bell,
                             int* dropouts, qint64* unexplained, std::vector<qint64>* where)
{
    std::vector<Onset> onsets;
    *dropouts = 0;
    *unexplained = 0;
    const auto leading = [](const std::vector<int>& s) {
        size_t z = 0;
        while (z < s.size() && s[z] == 0)
            ++z;
        return qint64(z);
    };
    const qint64 tickLead = leading(tick), bellLead = leading(bell);
    const auto matches = [&](qint64 at, const std::vector<int>& s) {
        if (at < 0)
            return false;
        for (size_t i = 0; i < 64 && i < s.size(); ++i) {
            const qint64 j = at + qint64(i);
            if (j >= qint64(rest.size()))
                return true;
            if (std::abs(rest[size_t(j)] - s[i]) > 1)
                return false;
        }
        return true;
    };
    qint64 lastBad = -1000;
    for (qint64 p = 0; p < qint64(rest.size()); ++p) {
        if (rest[size_t(p)] == 0)
            continue;
        const std::vector<int>* s = nullptr;
        qint64 at = 0;
        if (matches(p - tickLead, tick)) {
            s = &tick;
            at = p - tickLead;
        } else if (matches(p - bellLead, bell)) {
            s = &bell;
            at = p - bellLead;
        }
        if (!s) {
            if (std::abs(rest[size_t(p)]) > 1) {
                if (p - lastBad > 441) {
                    ++*dropouts;
                    where->push_back(p);
                }
                lastBad = p;
                ++*unexplained;
            }
            continue;
        }
        onsets.push_back({at, s == &bell});
        for (size_t i = 0; i < s->size() && at + qint64(i) < qint64(rest.size()); ++i)
            rest[size_t(at) + i] -= (*s)[i];
    }
    return onsets;
}

// The same for a recording the server resampled (PipeWire's 48 kHz graph,
// as a desktop runs it): the ticks and bells are no longer their samples
// exactly, so each is found where it matches best. Wherever the rest rises
// above a whisper, the tick and the bell are tried at every frame a little
// before it; the better match (normalised correlation over its first
// stretch) is its onset, and that sound, at the level it matched, is taken
// out before looking on; the next is looked for a quarter of the fastest
// beat (208 bpm) later, past what the resampler leaves of this one. A sound
// that matches less than nearly whole had a dropout in it; something loud
// that matches neither is not a sound at all.
std::vector<Onset> matchApart(const std::vector<qint16>& recording, const std::vector<int>& tick,
                              const std::vector<int>& bell, int* damaged, int* unmatched, double* worstMatch,
                              std::vector<qint64>* where)
{
    constexpr int span = 1024, before = 400, after = 40, apart = 44100 * 60 / 208 / 4;
    std::vector<float> rest(recording.begin(), recording.end());
    // A quarter of the loudest: well above what a resampled sound leaves
    // behind once it is taken out, well below any onset.
    float loudest = 0;
    for (float x : rest)
        loudest = std::max(loudest, std::fabs(x));
    const float whisper = loudest / 4;
    const auto asFloat = [](const std::vector<int>& s) { return std::vector<float>(s.begin(), s.end()); };
    const std::vector<float> sounds[2] = {asFloat(tick), asFloat(bell)};
    double energy[2] = {0, 0};
    for (int k = 0; k < 2; ++k)
        for (size_t i = 0; i < size_t(span) && i < sounds[k].size(); ++i)
            energy[k] += double(sounds[k][i]) * sounds[k][i];
    std::vector<Onset> onsets;
    *damaged = *unmatched = 0;
    *worstMatch = 1;
    size_t f = 0;
    while (f + span < rest.size()) {
        if (std::fabs(rest[f]) <= whisper) {
            ++f;
            continue;
        }
        double best = 0, bestGain = 0;
        qint64 bestAt = -1;
        int bestSound = 0;
        for (qint64 at = std::max<qint64>(0, qint64(f) - before); at <= qint64(f) + after; ++at) {
            if (at + span > qint64(rest.size()))
                break;
            double own = 0;
            for (int i = 0; i < span; ++i)
                own += double(rest[size_t(at + i)]) * rest[size_t(at + i)];
            if (own <= 0)
                continue;
            for (int k = 0; k < 2; ++k) {
                double dot = 0;
                const float* s = sounds[k].data();
                const float* r = rest.data() + at;
                const int n = std::min<int>(span, int(sounds[k].size()));
                for (int i = 0; i < n; ++i)
                    dot += double(r[i]) * s[i];
                const double match = dot / std::sqrt(own * energy[k]);
                if (match > best) {
                    best = match;
                    bestAt = at;
                    bestSound = k;
                    bestGain = dot / energy[k];
                }
            }
        }
        if (bestAt < 0 || best < 0.5) {
            ++*unmatched;
            where->push_back(qint64(f));
            f += 256;
            continue;
        }
        if (best < 0.9) {
            ++*damaged;
            where->push_back(bestAt);
        }
        *worstMatch = std::min(*worstMatch, best);
        onsets.push_back(Onset{bestAt, bestSound == 1});
        const std::vector<float>& s = sounds[bestSound];
        for (size_t i = 0; i < s.size() && size_t(bestAt) + i < rest.size(); ++i)
            rest[size_t(bestAt) + i] -= float(bestGain) * s[i];
        f = size_t(bestAt) + apart;
    }
    return onsets;
}

// Notes every moment the machine itself held a thread up: a thread of the
// highest real-time priority sleeps 1 ms at a time, and each sleep that
// lasts far longer is a stretch in which no thread of the program (nor the
// sound server) could have run. A dropout inside one is the machine's, not
// the program's.
class MachineStalls
{
public:
    MachineStalls()
    {
        m_thread = std::thread([this] {
            sched_param param{};
            param.sched_priority = sched_get_priority_max(SCHED_FIFO);
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
            while (m_run.load()) {
                const qint64 before = bench::steadyNs();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                const qint64 after = bench::steadyNs();
                if (after - before > 5000000) {
                    std::lock_guard<std::mutex> lock(m_lock);
                    m_stalls.push_back({before, after});
                }
            }
        });
    }
    ~MachineStalls() { stop(); }
    void stop()
    {
        if (m_run.exchange(false))
            m_thread.join();
    }
    // Stalls that end within margin of t, as (start, end) in ns.
    std::vector<std::pair<qint64, qint64>> near(double t, double marginNs)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::pair<qint64, qint64>> out;
        for (const auto& s : m_stalls)
            if (double(s.second) > t - marginNs && double(s.first) < t + marginNs)
                out.push_back(s);
        return out;
    }
    size_t count()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_stalls.size();
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_run{true};
    std::mutex m_lock;
    std::vector<std::pair<qint64, qint64>> m_stalls;
};

} // namespace

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    int seconds = 300, bpm = 208;
    bool changes = false, underrun = false, withFloor = false, busy = false;
    int window = 30;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--changes")
            changes = true;
        else if (QByteArray(argv[i]) == "--underrun")
            underrun = true;
        else if (QByteArray(argv[i]) == "--floor")
            withFloor = true;
        else if (QByteArray(argv[i]) == "--busy")
            busy = true;
        else if (QByteArray(argv[i]) == "--window" && i + 1 < argc)
            window = std::max(1, atoi(argv[++i]));
        else if (positional++ == 0)
            seconds = std::max(5, atoi(argv[i]));
        else
            bpm = std::clamp(atoi(argv[i]), 38, 208);
    }
    if (!QFile::exists("Resources/tick.wav") || !QFile::exists("Resources/bell.wav")) {
        std::fprintf(stderr, "no Resources/tick.wav or bell.wav here\n");
        return 2;
    }
    MachineStalls machineStalls;
    // The floor's sink first: making a sink points the program at it, and
    // the program plays to the metronome's.
    bench::SinkRecorder floorRecorder;
    bool floorRecording = withFloor
        && floorRecorder.createSink(QString("strumvale_floor_%1").arg(QCoreApplication::applicationPid()));
    bench::SinkRecorder recorder;
    bool recording = recorder.createSink(QString("strumvale_metronome_%1").arg(QCoreApplication::applicationPid()));
    QString error;
    if (recording && !recorder.start(&error)) {
        std::fprintf(stderr, "cannot record the sink: %s\n", qPrintable(error));
        recording = false;
    }
    if (!recording)
        std::printf("no sound server reachable (scripts/sound-server.sh starts one): faces only\n");
    QString floorError;
    QProcess plain;
    // The plain stream is sox's square wave played by pacat.
    if (withFloor && QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty()) {
        floorError = QStringLiteral("sox is missing: apt-get install sox");
        floorRecording = false;
    }
    floorRecording = floorRecording && floorRecorder.start(&floorError);
    if (floorRecording) {
        plain.start(QStringLiteral("sh"),
                    {QStringLiteral("-c"),
                     QStringLiteral("sox -q -n -t raw -r 44100 -c 2 -b 16 -e signed-integer - synth %1 square 10 "
                                    "vol 0.25 | pacat --latency-msec=20 --raw --format=s16le --rate=44100 "
                                    "--channels=2 --device=%2")
                         .arg(seconds + 60)
                         .arg(floorRecorder.sink())});
        plain.waitForStarted(5000);
    } else if (withFloor) {
        std::printf("the plain stream's sink could not be made or recorded (%s): no floor\n", qPrintable(floorError));
    }
    QProcess dry;
    if (recording && underrun) {
        // 10 ms of silence every 12 ms or more: the stream runs dry again
        // and again, as a stuttering program's does.
        dry.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("while :; do head -c 1764 /dev/zero; sleep 0.012; done | pacat --latency-msec=20 "
                                  "--raw --format=s16le --rate=44100 --channels=2 --device=%1")
                       .arg(recorder.sink())});
        dry.waitForStarted(5000);
    }

    // Forked before the engine's threads and the server's streams of the
    // program exist; the children only spin.
    std::unique_ptr<bench::BusyLoops> loops;
    if (busy)
        loops = std::make_unique<bench::BusyLoops>(4);

    QMMultiMedia::SampleEngine* engine = QMMultiMedia::SampleEngine::instance();
    QString device = "none";
    QObject::connect(engine, &QMMultiMedia::SampleEngine::outputOpened,
                     [&](bool d) { device = d ? "sound server" : "silent clock"; });

    QMMusic::Metronome metronome(nullptr);
    metronome.resize(480, 640);
    metronome.show();
    auto* controls = metronome.findChild<QMMusic::MetronomeControls*>();
    std::vector<Face> faces;
    QObject::connect(&metronome, &QMMusic::Metronome::beatShown,
                     [&](qint64 due, qint64 shown) { faces.push_back({due, shown}); });

    // Let the output open and the sounds decode (a sink just made may run
    // seconds ahead of the clock at first); then the tempo changes (if
    // asked) and the measured stretch, whose grid begins at its change.
    int at = 3000;
    if (changes) {
        for (int tempo : {120, 60}) {
            QTimer::singleShot(at, [controls, tempo] { controls->setTempo(tempo); });
            at += 5000;
        }
    }
    qint64 changedNs = 0;
    QTimer::singleShot(at, [&] {
        faces.clear();
        changedNs = bench::steadyNs();
        controls->setTempo(bpm);
    });
    QTimer::singleShot(at + seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    // The last sounds ring out before the recording stops.
    QTimer::singleShot(1500, &app, &QCoreApplication::quit);
    app.exec();
    // Read while the sound threads still run, before the load goes.
    const std::vector<bench::ThreadScheduling> threads = bench::threadScheduling();
    const int loopCount = loops ? loops->count() : 0;
    loops.reset();

    const double periodNs = 60e9 / bpm;
    if (dry.state() != QProcess::NotRunning) {
        dry.kill();
        dry.waitForFinished(3000);
    }
    if (plain.state() != QProcess::NotRunning) {
        plain.kill();
        plain.waitForFinished(3000);
    }
    std::printf("output: %s; %d s at %d bpm%s%s%s\n", qPrintable(device), seconds, bpm,
                changes ? ", after changes to 120 and 60 bpm" : "",
                underrun ? ", beside a stream that keeps running dry" : "",
                busy ? qPrintable(QString(", beside %1 busy loops").arg(loopCount)) : "");
    std::printf("threads (policy, real-time priority, nice):");
    for (const bench::ThreadScheduling& t : threads)
        std::printf(" %s %s %d %d;", qPrintable(t.name), qPrintable(t.policy), t.rtPriority, t.nice);
    std::printf("\n");
    const size_t n = faces.size();
    if (n >= 3) {
        const qint64 t0 = faces[0].due - qint64(std::llround(periodNs));
        std::vector<double> k(n), err(n);
        for (size_t i = 0; i < n; ++i) {
            k[i] = std::round((faces[i].due - t0) / periodNs);
            err[i] = (faces[i].shown - (t0 + k[i] * periodNs)) / 1e6;
        }
        double me = 0;
        for (double e : err)
            me += e;
        me /= double(n);
        double worst = 0;
        for (double e : err)
            worst = std::max(worst, std::fabs(e - me));
        std::printf("faces (monotonic clock): %zu beats, mean lateness %.3f ms, last against the grid %.3f ms, "
                    "jitter max %.3f ms\n",
                    n, me, err.back() - err.front(), worst);
    }
    if (!recording)
        return 0;

    recorder.stop();
    double origin = 0;
    const std::vector<qint16> raw = recorder.take(&origin);
    const std::vector<qint16> tick16 = bench::readFirstChannel(QStringLiteral("Resources/tick.wav"));
    const std::vector<qint16> bell16 = bench::readFirstChannel(QStringLiteral("Resources/bell.wav"));
    const std::vector<int> tick(tick16.begin(), tick16.end());
    const std::vector<int> bell(bell16.begin(), bell16.end());
    int dropouts = 0;
    qint64 unexplained = 0;
    std::vector<qint64> where;
    std::vector<Onset> all =
        takeApart(std::vector<int>(raw.begin(), raw.end()), tick, bell, &dropouts, &unexplained, &where);
    const bool resampled = all.size() < 3 && std::any_of(raw.begin(), raw.end(), [](qint16 x) { return x != 0; });
    if (resampled) {
        int damaged = 0, unmatched = 0;
        double worst = 1;
        where.clear();
        all = matchApart(raw, tick, bell, &damaged, &unmatched, &worst, &where);
        std::printf("the recording is not the sounds' samples (the server resampled it): each sound is found where "
                    "it matches best; %d matched less than 0.9 (a dropout in them), %d stretches matched no sound; "
                    "worst match of a sound %.3f\n",
                    damaged, unmatched, worst);
        dropouts = damaged + unmatched;
        unexplained = 0;
    }
    // The new tempo's first beat is a full period after the change; a beat
    // of the old tempo that had begun going out sounds whole just after it,
    // and is not on the new grid. The stretch begins half a period on.
    std::vector<Onset> onsets;
    for (const Onset& o : all)
        if (recorder.timeOfFrame(o.frame) >= double(changedNs) + 30e9 / bpm)
            onsets.push_back(o);
    std::printf("recording: %.1f s at the sink; %zu sounds in all, %d dropouts (%lld samples not ticks or bells)\n",
                double(raw.size()) / 44100, all.size(), dropouts, static_cast<long long>(unexplained));
    {
        std::printf("the recording against the clock, per %d s window (least lag against the first, ms):", window);
        for (double lag : recorder.lagSteps(window))
            std::printf(" %.2f", lag);
        std::printf("\n");
    }
    // Where each lies, in the sink's frames and on the monotonic clock, to
    // set beside what the output itself noted then.
    machineStalls.stop();
    for (qint64 p : where) {
        const double t = recorder.timeOfFrame(p);
        std::printf("  dropout at frame %lld (%.3f s), monotonic %.3f ms\n", static_cast<long long>(p),
                    double(p) / 44100, t / 1e6);
        for (const auto& s : machineStalls.near(t, 200e6))
            std::printf("    the machine held every thread up %.1f ms, from %.1f ms before it\n",
                        double(s.second - s.first) / 1e6, (t - double(s.first)) / 1e6);
    }
    std::printf("stretches over 5 ms in which the machine ran no thread of ours: %zu\n", machineStalls.count());
    std::printf("gaps the output was told of by the server: %d\n", QMMultiMedia::SampleBackend::reportedGaps());
    if (floorRecording) {
        // The square wave is never near zero for more than the few frames
        // of its edges (and a resampler's ringing there): a longer quiet
        // stretch between its first and last sound is a dropout.
        floorRecorder.stop();
        double floorOrigin = 0;
        const std::vector<qint16> wave = floorRecorder.take(&floorOrigin);
        constexpr int level = 32767 / 4, quiet = level / 4, shortest = 22;
        size_t first = 0, last = wave.size();
        while (first < wave.size() && std::abs(wave[first]) < level / 2)
            ++first;
        while (last > first && std::abs(wave[last - 1]) < level / 2)
            --last;
        int gaps = 0;
        qint64 missing = 0;
        for (size_t i = first; i < last;) {
            size_t j = i;
            while (j < last && std::abs(wave[j]) < quiet)
                ++j;
            if (j - i >= size_t(shortest)) {
                ++gaps;
                missing += qint64(j - i);
            }
            i = j + 1;
        }
        std::printf("floor, a plain stream (pacat at 20 ms) on a sink of its own: %.1f s heard, %d dropouts "
                    "(%.1f ms of silence)\n",
                    double(last - first) / 44100, gaps, double(missing) * 1000.0 / 44100);
    }
    if (onsets.size() < 3) {
        std::printf("too few sounds in the measured stretch: %zu\n", onsets.size());
        return 1;
    }
    // Against the ideal grid in the sink's sample clock, from the first onset.
    const double period = 60.0 * 44100 / bpm;
    double worstJitter = 0, sumSq = 0;
    size_t intervals = 0, bells = 0, worstAt = 0;
    for (size_t i = 0; i < onsets.size(); ++i) {
        bells += onsets[i].bell;
        if (i == 0)
            continue;
        const double beats = std::round(double(onsets[i].frame - onsets[i - 1].frame) / period);
        const double off = (double(onsets[i].frame - onsets[i - 1].frame) - beats * period) * 1000.0 / 44100;
        if (std::fabs(off) > worstJitter)
            worstAt = i;
        worstJitter = std::max(worstJitter, std::fabs(off));
        sumSq += off * off;
        ++intervals;
    }
    // Beats heard in each window of the sink's clock against the beats due.
    {
        const qint64 span = qint64(window) * 44100;
        size_t fewest = size_t(-1), most = 0, windows = 0;
        for (qint64 from = onsets.front().frame; from + span <= onsets.back().frame; from += span, ++windows) {
            size_t n = 0;
            for (const Onset& o : onsets)
                n += o.frame >= from && o.frame < from + span;
            fewest = std::min(fewest, n);
            most = std::max(most, n);
        }
        if (windows > 0)
            std::printf("beats heard per %d s window: fewest %zu, most %zu, due %.1f (%zu windows)\n", window, fewest,
                        most, double(span) / period, windows);
        // Where the grid stands at the first onset of each window: a drift
        // that grows in steps at the dropouts is lost or repeated sound, one
        // that grows evenly is a clock running apart.
        std::printf("first onset of each window against the grid, ms:");
        qint64 from = onsets.front().frame;
        for (const Onset& o : onsets) {
            if (o.frame < from)
                continue;
            const double beats = std::round(double(o.frame - onsets.front().frame) / period);
            std::printf(" %.2f", (double(o.frame - onsets.front().frame) - beats * period) * 1000.0 / 44100);
            from += span;
        }
        std::printf("\n");
    }
    const double lastBeats = std::round(double(onsets.back().frame - onsets.front().frame) / period);
    const double drift = (double(onsets.back().frame - onsets.front().frame) - lastBeats * period) * 1000.0 / 44100;
    std::printf("sounds (sink's sample clock): %zu onsets (%zu bells) over %.0f beats; drift of the last onset "
                "%.4f ms; interval jitter max %.4f ms, rms %.4f ms\n",
                onsets.size(), bells, lastBeats, drift, worstJitter, std::sqrt(sumSq / double(std::max<size_t>(1, intervals))));
    {
        // The same onsets dated by when the sink rendered them (the monotonic
        // clock it runs on): what a listener hears where the recorder itself
        // lost frames the sink played.
        const double periodNs = 60e9 / bpm;
        const double t0 = recorder.renderTime(onsets.front().frame);
        std::printf("the same on the clock (the sink's render times), first onset of each window against the grid, ms:");
        const qint64 span = qint64(window) * 44100;
        qint64 from = onsets.front().frame;
        double last = 0;
        for (const Onset& o : onsets) {
            const double t = recorder.renderTime(o.frame) - t0;
            last = t - std::round(t / periodNs) * periodNs;
            if (o.frame < from)
                continue;
            std::printf(" %.2f", last / 1e6);
            from += span;
        }
        std::printf("\n  drift of the last onset on the clock %.2f ms\n", last / 1e6);
    }
    // Where the largest interval error ends, to set beside the gaps the
    // server reported then (a step there moves every later onset).
    if (worstAt > 0)
        std::printf("  largest interval error ends at onset %zu, frame %lld (%.3f s), monotonic %.3f ms\n", worstAt,
                    static_cast<long long>(onsets[worstAt].frame), double(onsets[worstAt].frame) / 44100,
                    recorder.timeOfFrame(onsets[worstAt].frame) / 1e6);
    return 0;
}
