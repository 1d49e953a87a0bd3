// How soon a running metronome is heard again after its sound server went
// away or its sink rested, and what that costs the window: a PulseAudio
// server of the benchmark's own (scripts/sound-server.sh) is stopped and
// started again at the same address a number of times, then its sink is
// suspended for a while and resumed. After each, the default sink's monitor
// is recorded until the first tick: the time from the server taking clients
// (or the resume) to that tick's first sample at the sink, which a tick
// every 288 ms dates to within that period. The floor is the recording
// stream's own: from the same moment to its first piece of the monitor. Also
// the longest stall of the GUI thread over the whole run, and threads and
// memory after every restart (they must stay flat).
//
// Usage (in a folder holding Resources/tick.wav and bell.wav):
//   bench_SoundServerBack [restarts] [suspend seconds]
//     restarts: default 20; suspend seconds: default 5.

#include "SinkRecorder.h"
#include "ProcessFigures.h"

#include <QMMultiMedia/SampleEngine.h>
#include <QMMusic/Metronome.h>
#include <QMMusic/MetronomeControls.h>
#include <QMWidgets/App.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

const QString kScript = QStringLiteral(STRUMVALE_SOURCE_DIR "/scripts/sound-server.sh");

using bench::procStatus;

// Runs a shell command off the GUI thread's way; its output, or empty.
QByteArray run(const QString& command, bool* ok = nullptr)
{
    QByteArray out;
    FILE* p = popen(command.toLocal8Bit().constData(), "r");
    if (!p) {
        if (ok)
            *ok = false;
        return out;
    }
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
        out.append(buffer, int(n));
    const int status = pclose(p);
    if (ok)
        *ok = status == 0;
    return out;
}

// "export A=x B=y": set here, so the program and its pacat find the server.
bool startServer(const QString& dir)
{
    bool ok = false;
    const QByteArray exports = run(QString("bash '%1' start '%2'").arg(kScript, dir), &ok);
    if (!ok)
        return false;
    for (const QByteArray& pair : exports.trimmed().mid(exports.indexOf(' ') + 1).split(' '))
        if (pair.contains('='))
            qputenv(pair.left(pair.indexOf('=')).constData(), pair.mid(pair.indexOf('=') + 1));
    return true;
}

// Records the default sink from now on until its first sound: the
// monotonic time of that sound's first sample, or -1 after `waitMs`; and
// that of the recording's first frame, the floor.
double firstSoundNs(int waitMs, double* floorNs)
{
    bench::SinkRecorder recorder;
    recorder.useSink(QStringLiteral("strumvale_null"));
    QString error;
    if (!recorder.start(&error))
        return -1;
    const qint64 until = bench::steadyNs() + qint64(waitMs) * 1000000;
    while (bench::steadyNs() < until) {
        const qint64 at = recorder.firstSound(0);
        if (at >= 0) {
            *floorNs = recorder.timeOfFrame(0);
            return recorder.timeOfFrame(at);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

struct Stats
{
    std::vector<double> v;
    void print(const char* what) const
    {
        if (v.empty()) {
            std::printf("%s: none\n", what);
            return;
        }
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        std::printf("%s: min %.0f, median %.0f, max %.0f ms (%zu)\n", what, s.front(), s[s.size() / 2], s.back(),
                    s.size());
    }
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString server = dir.path() + "/server";
    // The server comes first: the program finds it as a desktop's.
    if (!dir.isValid() || !startServer(server)) {
        std::fprintf(stderr, "cannot start a sound server (pulseaudio installed?)\n");
        return 2;
    }
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    const int restarts = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int suspendS = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    if (!QFile::exists("Resources/tick.wav")) {
        std::fprintf(stderr, "no Resources/tick.wav here\n");
        run(QString("bash '%1' stop '%2'").arg(kScript, server));
        return 2;
    }

    QMMusic::Metronome metronome(nullptr);
    metronome.resize(480, 640);
    metronome.show();
    metronome.findChild<QMMusic::MetronomeControls*>()->setTempo(208);

    // The GUI thread's longest stall: a 1 ms timer's largest gap.
    qint64 last = bench::steadyNs(), longest = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = bench::steadyNs();
        longest = std::max(longest, now - last);
        last = now;
    });
    // The floor: the same 1 ms beat on a thread of its own that does
    // nothing else, held up only by the machine.
    std::atomic<bool> running{true};
    std::atomic<qint64> longestFloor{0};
    std::thread floorBeat([&] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        qint64 before = bench::steadyNs();
        while (running.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const qint64 now = bench::steadyNs();
            longestFloor = std::max(longestFloor.load(), now - before);
            before = now;
        }
    });

    Stats back, backFloor, resumed, resumedFloor;
    int missed = 0;
    std::vector<long> rss, threads;
    std::thread driver([&] {
        std::this_thread::sleep_for(std::chrono::seconds(4));
        for (int i = 0; i < restarts; ++i) {
            run(QString("bash '%1' stop '%2'").arg(kScript, server));
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (!startServer(server)) {
                std::fprintf(stderr, "the server did not start again\n");
                break;
            }
            const double up = double(bench::steadyNs());
            double floor = 0;
            const double heard = firstSoundNs(8000, &floor);
            if (heard < 0) {
                ++missed;
            } else {
                back.v.push_back((heard - up) / 1e6);
                backFloor.v.push_back((floor - up) / 1e6);
            }
            std::this_thread::sleep_for(std::chrono::seconds(2));
            rss.push_back(procStatus("VmRSS:"));
            threads.push_back(procStatus("Threads:"));
        }
        for (int i = 0; i < 3; ++i) {
            run("pactl suspend-sink strumvale_null 1");
            std::this_thread::sleep_for(std::chrono::seconds(suspendS));
            run("pactl suspend-sink strumvale_null 0");
            const double up = double(bench::steadyNs());
            double floor = 0;
            const double heard = firstSoundNs(5000, &floor);
            if (heard >= 0) {
                resumed.v.push_back((heard - up) / 1e6);
                resumedFloor.v.push_back((floor - up) / 1e6);
            } else {
                ++missed;
            }
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    QTimer::singleShot(3000, [&] {
        last = bench::steadyNs();
        beat.start(1);
    });
    app.exec();
    driver.join();
    running = false;
    floorBeat.join();
    run(QString("bash '%1' stop '%2'").arg(kScript, server));

    back.print("ticks heard after the server took clients again");
    backFloor.print("  floor, the recording's first frame");
    resumed.print("ticks heard after the sink resumed");
    resumedFloor.print("  floor, the recording's first frame");
    std::printf("never heard again within the wait: %d\n", missed);
    std::printf("GUI thread: longest stall %.1f ms; floor, a thread that only sleeps 1 ms: %.1f ms\n",
                longest / 1e6, longestFloor.load() / 1e6);
    if (!rss.empty())
        std::printf("after restart 1 / %zu: RSS %ld / %ld KiB, threads %ld / %ld\n", rss.size(), rss.front(),
                    rss.back(), threads.front(), threads.back());
    return 0;
}
