// How a running metronome comes through what a desktop does to its sound:
// its sound server (one of the benchmark's own, PulseAudio or PipeWire with
// its PulseAudio service) stopped and started again, the default sink
// switched to another sink and back, the sink unloaded and loaded again,
// the sink suspended and resumed. After each change, the sink the stream
// now plays to is recorded from its monitor: the time from the change (the
// server taking clients, pactl returning) to the first beat there, and how
// far that beat lies off the grid the beats kept before (dated by the
// recordings' arrival times, to about a millisecond); and every beat due
// after the change that was not heard. The floor is the recording stream's
// own: from the same moment to its first frame. Also which scheduling the
// sound thread got, the GUI thread's longest stall beside a thread that only
// sleeps, and threads and memory over the run (they must stay flat). The
// beats are pulses of the benchmark's own, so each begins on a frame that
// can be told exactly.
//
// Usage:
//   bench_SoundServerBack [--pipewire] [--busy] [--verbose] [--rate 48000] [restarts] [switches]
//     --pipewire: PipeWire (bench/pipewire-server.sh) instead of PulseAudio;
//     --busy: four spinning processes per core beside it (bench::BusyLoops);
//     --verbose: the beats heard after each change;
//     --rate: the sinks' rate, 48000 by default (0: each server's own);
//     restarts: server restarts, default 5; switches: sink switches away
//     and back in a row, default 20.

#include "BusyLoops.h"
#include "DeviceChanges.h"
#include "ProcessFigures.h"

#include <QMMultiMedia/SampleEngine.h>
#include <QMMusic/Metronome.h>
#include <QMMusic/MetronomeControls.h>
#include <QMWidgets/App.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using devicechange::Change;
using devicechange::MonitorRecorder;
using devicechange::Server;

namespace {

constexpr int kBpm = 208;
constexpr double kPeriodNs = 60e9 / kBpm;
constexpr int kLevel = 8000;
// A beat due this soon after a change may still go to the sink it left.
constexpr double kMarginNs = 40e6;
// A beat heard this close to its time counts as on its grid.
constexpr double kOnGridNs = 15e6;

// A 16-bit mono WAV at 44.1 kHz holding one level: a pulse.
QByteArray pulse(int frames)
{
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        data.append(char(kLevel & 0xff));
        data.append(char((kLevel >> 8) & 0xff));
    }
    QByteArray out("RIFF");
    const auto put32 = [&out](quint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xff));
    };
    const auto put16 = [&out](quint16 v) {
        out.append(char(v & 0xff));
        out.append(char(v >> 8));
    };
    put32(quint32(36 + data.size()));
    out.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    put32(88200);
    put16(2);
    put16(16);
    out.append("data");
    put32(quint32(data.size()));
    return out + data;
}

struct Stats
{
    std::vector<double> v;
    void print(const char* what, const char* unit = "ms") const
    {
        if (v.empty()) {
            std::printf("  %s: none\n", what);
            return;
        }
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        std::printf("  %s: min %.1f, median %.1f, max %.1f %s (%zu)\n", what, s.front(), s[s.size() / 2], s.back(),
                    unit, s.size());
    }
};

// One change as the driver made it: when its call returned (or the server
// took clients), where the stream plays after it, until when.
struct Event
{
    QString kind;
    double atNs = 0;
    std::shared_ptr<MonitorRecorder> recorder;
    double untilNs = 0;
    bool keepsGrid = true; // a sink resumed plays on from where its clock stood
};

} // namespace

int main(int argc, char** argv)
{
    Server server = Server::PulseAudio;
    bool busy = false;
    bool verbose = false;
    int rate = 48000;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--pipewire")
            server = Server::PipeWire;
        else if (arg == "--busy")
            busy = true;
        else if (arg == "--verbose")
            verbose = true;
        else if (arg == "--rate" && i + 1 < argc)
            rate = std::atoi(argv[++i]);
        else
            counts.push_back(std::max(1, std::atoi(argv[i])));
    }
    const int restarts = counts.size() > 0 ? counts[0] : 5;
    const int switches = counts.size() > 1 ? counts[1] : 20;

    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    devicechange::ServerProcess process(server, QStringLiteral(STRUMVALE_SOURCE_DIR), dir.filePath("server"), rate);
    // The server comes before the program opens its sound, as a desktop's.
    if (!process.installed()) {
        std::fprintf(stderr, "%s is not installed\n", qPrintable(devicechange::serverName(server)));
        return 2;
    }
    if (const QString why = process.start(); !why.isEmpty()) {
        std::fprintf(stderr, "cannot start the sound server: %s\n", qPrintable(why));
        return 2;
    }
    // The beats: pulses in a folder of the benchmark's own.
    QDir::setCurrent(dir.path());
    QDir().mkpath("Resources");
    for (const char* name : {"Resources/tick.wav", "Resources/bell.wav"}) {
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write(pulse(176)) <= 0)
            return 2;
    }
    std::unique_ptr<bench::BusyLoops> loops;
    if (busy)
        loops = std::make_unique<bench::BusyLoops>(4);

    std::map<QString, std::shared_ptr<MonitorRecorder>> recorders;
    for (const QString& sink : {devicechange::homeSink(), devicechange::otherSink()}) {
        recorders[sink] = std::make_shared<MonitorRecorder>(sink);
        recorders[sink]->start();
    }
    const std::shared_ptr<MonitorRecorder> gridRecorder = recorders[devicechange::homeSink()];

    QMMusic::Metronome metronome(nullptr);
    metronome.resize(480, 640);
    metronome.show();
    metronome.findChild<QMMusic::MetronomeControls*>()->setTempo(kBpm);

    // The GUI thread's longest stall: a 1 ms timer's largest gap; the floor,
    // the same on a thread that does nothing else.
    qint64 last = devicechange::steadyNs(), longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = devicechange::steadyNs();
        longest = std::max(longest, now - last);
        last = now;
    });
    std::atomic<bool> running{true};
    std::atomic<qint64> longestFloor{0};
    std::thread floorBeat([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        qint64 before = devicechange::steadyNs();
        while (running.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const qint64 now = devicechange::steadyNs();
            longestFloor = std::max(longestFloor.load(), now - before);
            before = now;
        }
    });
    QTimer::singleShot(3000, [&] {
        last = devicechange::steadyNs();
        beat.start(1);
    });

    // The changes are made from here, on the GUI thread between its
    // events (pactl and the server's script run while its loop goes on).
    std::vector<Event> events;
    std::vector<long> rss, threads;
    double firstChange = 0;
    QTimer::singleShot(1000, [&] {
        // Settled first: beats heard on the home sink.
        QElapsedTimer settling;
        settling.start();
        while (devicechange::onsets(gridRecorder->samples(), kLevel).size() < 6 && settling.elapsed() < 20000)
            devicechange::pass(50);
        devicechange::pass(500);
        std::fprintf(stderr, "settled after %lld ms\n", settling.elapsed());
        // A sink come anew is recorded from before the stream goes to it.
        const auto startRecording = [&](const QString& sink) {
            for (int attempt = 0; attempt < 5; ++attempt) {
                auto recorder = std::make_shared<MonitorRecorder>(sink);
                recorder->start();
                QElapsedTimer waited;
                waited.start();
                while (recorder->frames() == 0 && !recorder->failed() && waited.elapsed() < 3000)
                    devicechange::pass(5);
                recorders[sink] = recorder;
                if (recorder->frames() > 0)
                    return;
                devicechange::pass(100);
            }
        };
        const auto endLast = [&] {
            if (!events.empty() && events.back().untilNs == 0)
                events.back().untilNs = devicechange::steadyNs() - kMarginNs;
        };
        const auto step = [&](Change what, const QString& kind, const QString& sink, bool keepsGrid = true) {
            endLast();
            if (!devicechange::change(process, what))
                std::fprintf(stderr, "%s failed\n", qPrintable(kind));
            events.push_back({kind, double(devicechange::steadyNs()), sink.isEmpty() ? nullptr : recorders[sink], 0,
                              keepsGrid});
            devicechange::pass(1500);
        };
        firstChange = devicechange::steadyNs();
        for (int i = 0; i < switches; ++i) {
            step(Change::SwitchAway, "switched away", devicechange::otherSink());
            step(Change::SwitchBack, "switched back", devicechange::homeSink());
        }
        for (int i = 0; i < 3; ++i) {
            step(Change::Unload, "unloaded", devicechange::otherSink());
            endLast();
            // The sink comes anew: recorded afresh before the stream is
            // sent back to it.
            devicechange::pactl(process.sinkModule(devicechange::homeSink()));
            startRecording(devicechange::homeSink());
            step(Change::SwitchBack, "loaded again", devicechange::homeSink(), false);
        }
        for (int i = 0; i < 3; ++i) {
            step(Change::Suspend, "suspended", QString());
            devicechange::pass(i == 0 ? 0 : 3500);
            // A monitor recorded since before the suspension hears only
            // silence after it on PipeWire: the sink is recorded afresh
            // from the change on (a beat before its recording runs is not
            // seen, so the first beat's time is at most what it says).
            endLast();
            if (!devicechange::change(process, Change::Resume))
                std::fprintf(stderr, "resumed failed\n");
            const double resumedAt = double(devicechange::steadyNs());
            startRecording(devicechange::homeSink());
            events.push_back({"resumed", resumedAt, recorders[devicechange::homeSink()], 0, false});
            devicechange::pass(1500);
        }
        for (int i = 0; i < restarts; ++i) {
            endLast();
            recorders.clear();
            process.stop();
            devicechange::pass(1000);
            if (!process.start().isEmpty()) {
                std::fprintf(stderr, "the server did not start again\n");
                break;
            }
            for (const QString& sink : {devicechange::homeSink(), devicechange::otherSink()})
                startRecording(sink);
            events.push_back({"server back", double(devicechange::steadyNs()), recorders[devicechange::homeSink()], 0,
                              false});
            devicechange::pass(2000);
            rss.push_back(bench::procStatus("VmRSS:"));
            threads.push_back(bench::procStatus("Threads:"));
        }
        endLast();
        app.quit();
    });
    app.exec();
    running = false;
    floorBeat.join();
    // The sound thread as the kernel has it.
    std::vector<bench::ThreadScheduling> scheduling = bench::threadScheduling();
    for (auto& recorder : recorders)
        recorder.second->stop();
    for (Event& e : events)
        if (e.recorder)
            e.recorder->stop();
    loops.reset();
    process.stop();

    // The grid, from the beats on the home sink before the first change.
    std::vector<double> before;
    for (qint64 frame : devicechange::onsets(gridRecorder->samples(), kLevel)) {
        const double t = gridRecorder->timeOfFrame(frame);
        if (t < firstChange - kMarginNs)
            before.push_back(t);
    }
    if (before.size() < 4) {
        std::fprintf(stderr, "the metronome was not heard before the first change\n");
        return 1;
    }
    const double gridNs = before.back();

    std::printf("%s, sinks at %s, %s machine (load %.1f), a beat every %.1f ms\n",
                qPrintable(devicechange::serverName(server)), rate > 0 ? qPrintable(QString::number(rate)) : "its own rate",
                busy ? "busy" : "quiet", [] {
                    double load = 0;
                    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
                        if (std::fscanf(f, "%lf", &load) != 1)
                            load = 0;
                        std::fclose(f);
                    }
                    return load;
                }(),
                kPeriodNs / 1e6);
    if (verbose) {
        std::vector<std::shared_ptr<MonitorRecorder>> seen;
        for (const Event& e : events)
            if (e.recorder && std::find(seen.begin(), seen.end(), e.recorder) == seen.end())
                seen.push_back(e.recorder);
        for (const auto& recorder : seen) {
            std::printf("%s recorded from %.0f ms, %zu frames:", qPrintable(recorder->sink()),
                        (recorder->timeOfFrame(0) - firstChange) / 1e6, recorder->frames());
            for (qint64 frame : devicechange::onsets(recorder->samples(), kLevel))
                std::printf(" %.0f", (recorder->timeOfFrame(frame) - firstChange) / 1e6);
            std::printf("\n");
        }
    }
    std::map<QString, Stats> firstBeat, floor, offGrid;
    std::map<QString, int> lost, changes, never;
    for (const Event& e : events) {
        if (!e.recorder)
            continue;
        ++changes[e.kind];
        std::vector<double> heard;
        for (qint64 frame : devicechange::onsets(e.recorder->samples(), kLevel)) {
            const double t = e.recorder->timeOfFrame(frame);
            if (t >= e.atNs && t <= e.untilNs)
                heard.push_back(t);
        }
        floor[e.kind].v.push_back(std::max(0.0, (e.recorder->timeOfFrame(0) - e.atNs) / 1e6));
        if (verbose) {
            std::printf("%s on %s until %.0f ms:", qPrintable(e.kind), qPrintable(e.recorder->sink()),
                        (e.untilNs - e.atNs) / 1e6);
            for (double t : heard)
                std::printf(" %.1f", (t - e.atNs) / 1e6);
            std::printf("\n");
        }
        if (heard.empty()) {
            ++never[e.kind];
            continue;
        }
        firstBeat[e.kind].v.push_back((heard.front() - e.atNs) / 1e6);
        if (!e.keepsGrid)
            continue;
        const double k = std::round((heard.front() - gridNs) / kPeriodNs);
        offGrid[e.kind].v.push_back((heard.front() - gridNs - k * kPeriodNs) / 1e6);
        // Beats due after the change and its margin that were not heard on
        // their grid.
        const qint64 first = qint64(std::ceil((e.atNs + kMarginNs - gridNs) / kPeriodNs));
        const qint64 lastK = qint64(std::floor((e.untilNs - gridNs) / kPeriodNs));
        for (qint64 b = first; b <= lastK; ++b) {
            const double due = gridNs + double(b) * kPeriodNs;
            if (std::none_of(heard.begin(), heard.end(), [due](double t) { return std::abs(t - due) <= kOnGridNs; }))
                ++lost[e.kind];
        }
    }
    for (const auto& entry : changes) {
        const QString& kind = entry.first;
        std::printf("%s (%d):\n", qPrintable(kind), entry.second);
        firstBeat[kind].print("first beat after the change");
        floor[kind].print("floor, the recording's first frame");
        if (!offGrid[kind].v.empty()) {
            offGrid[kind].print("first beat off the grid kept before");
            std::printf("  beats due after the change not heard on their grid: %d\n", lost[kind]);
        }
        if (never[kind])
            std::printf("  never heard before the next change: %d\n", never[kind]);
    }
    for (const bench::ThreadScheduling& t : scheduling)
        if (t.name.startsWith("sound-"))
            std::printf("sound thread %s: %s, real-time priority %d, nice %d\n", qPrintable(t.name),
                        qPrintable(t.policy), t.rtPriority, t.nice);
    std::printf("GUI thread: longest stall %.1f ms; floor, a thread that only sleeps 1 ms: %.1f ms\n", longest / 1e6,
                longestFloor.load() / 1e6);
    if (!rss.empty())
        std::printf("after restart 1 / %zu: RSS %ld / %ld KiB, threads %ld / %ld\n", rss.size(), rss.front(),
                    rss.back(), threads.front(), threads.back());
    return 0;
}
