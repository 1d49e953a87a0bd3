// Presses on the note pool, as the chord page, a board and a tuner press
// them, measured where a listener hears them: at the sound server. A null
// sink of the benchmark's own is recorded (bench/SinkRecorder.h); each press
// is dated from the moment the pool is asked to the moment the sink renders
// its first sample. Presses come after a rest, and in rhythm while the last
// one still rings (1.5 s and 0.3 s apart): there the press's onset is where
// the recording leaves what was already sounding. These are calls into the
// pool; a click on the program's window is bench_WindowPress's. The floor,
// in the same run, is the chord's first note written into a plain stream
// kept open with the program's buffer (bench/PlainStream.h). Also: how far apart the chord's five strings begin in the
// recording, the longest stall of the GUI thread around a press beside the
// same 1 ms timer on an event loop of its own that plays nothing (the floor:
// what the machine alone costs a bare window's timer), threads and memory.
//
// Usage: bench_SoundPress <resources folder> [--cold] [--first MS] [--stall] [presses]
//   --cold: the output is open (as after the program's first paint) but no
//           note is decoded: the first press decodes its notes.
//   --first MS: a page's first press: the page's sounds are decoded after
//           its first frame as a page does, MS later the chord is pressed,
//           1.5 s after that again; only those two are measured.
//   --stall: only the GUI thread's longest stall while chords are pressed
//           150 ms apart, with nothing of the benchmark's own on that
//           thread, beside the floor.
// Needs a sound server (scripts/sound-server.sh starts one); without one it
// says so and stops. Every wait has a time-out.

#include "PlainStream.h"
#include "PressTimes.h"
#include "ProcessFigures.h"
#include "SinkRecorder.h"

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMultiMedia/SampleEngine.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using bench::steadyNs;

using bench::procStatus;

struct Stats : bench::PressTimes
{
    QString line() const
    {
        return QString("min %1, median %2, max %3 ms (%4 presses)")
            .arg(pct(0), 0, 'f', 1)
            .arg(pct(0.5), 0, 'f', 1)
            .arg(pct(1), 0, 'f', 1)
            .arg(v.size());
    }
};

bench::SinkRecorder g_rec;
double g_stallMs = 0; // longest gap between heartbeats while pressing
qint64 g_lastBeat = 0;
bool g_watching = false;
std::atomic<bool> g_floorWatching{false};
std::atomic<qint64> g_floorStallNs{0};

// The floor's beat: a 1 ms timer on an event loop of its own, as a bare
// window's, that touches no sound.
class FloorBeat : public QThread
{
protected:
    void run() override
    {
        QTimer beat;
        beat.setTimerType(Qt::PreciseTimer);
        qint64 last = 0;
        bool was = false;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const qint64 now = bench::steadyNs();
            const bool watching = g_floorWatching.load();
            if (watching && was && now - last > g_floorStallNs.load())
                g_floorStallNs = now - last;
            was = watching;
            last = now;
        });
        beat.start(1);
        exec();
    }
};

void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Until the sink has been silent for 200 ms and the engine holds no sound.
bool waitQuiet(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QMMultiMedia::SampleEngine* engine = QMMultiMedia::SampleEngine::existing();
        if (g_rec.quietFrames() > 8820 && (!engine || (engine->soundCount() == 0 && engine->waitingCount() == 0)))
            return true;
        wait(10);
    }
    return false;
}

struct Press
{
    double toServerMs = -1;
    qint64 onset = -1;
};

// What the benchmark has pressed and where it began in the recording: what
// the sink should hold until the next press, at the pool's volume.
struct Placed
{
    qint64 onset;
    std::vector<float> sound;
};
std::vector<Placed> g_placed;
std::map<QString, std::vector<qint16>> g_pcm;

const std::vector<qint16>& pcmOf(const QString& file)
{
    auto it = g_pcm.find(file);
    if (it == g_pcm.end())
        it = g_pcm.emplace(file, bench::readFirstChannel(file)).first;
    return it->second;
}

float expectedAt(qint64 frame)
{
    float sum = 0;
    for (const Placed& p : g_placed) {
        const qint64 i = frame - p.onset;
        if (i >= 0 && i < qint64(p.sound.size()))
            sum += p.sound[size_t(i)];
    }
    return sum;
}

// The first frame from `from` on where the recording leaves what was
// sounding by more than a whisper (and more than a mix limited near the
// ceiling may differ), less the frames the new sound takes to rise that far.
qint64 departure(size_t from, const std::vector<float>& sound)
{
    const size_t frames = g_rec.frames();
    for (size_t f = from; f < frames; ++f) {
        const float expected = expectedAt(qint64(f));
        const float diff = std::fabs(float(g_rec.at(f)) - expected);
        if (diff <= 200 + 0.05f * std::fabs(expected))
            continue;
        for (size_t i = 0; i < sound.size(); ++i) {
            if (std::fabs(sound[i]) > 200)
                return qint64(f) - qint64(i);
        }
        return qint64(f);
    }
    return -1;
}

// The frame near `coarse` at which the new sound, added to what was
// sounding, matches the recording best: a sound placed a frame off leaves
// its own waves behind where a loud one still rings.
qint64 refine(qint64 coarse, const std::vector<float>& sound)
{
    constexpr int search = 48, span = 2048;
    std::vector<float> rest(span + 2 * search);
    for (int i = 0; i < int(rest.size()); ++i) {
        const qint64 f = coarse - search + i;
        rest[size_t(i)] = f >= 0 ? float(g_rec.at(size_t(f))) - expectedAt(f) : 0.0f;
    }
    double best = -1;
    qint64 bestAt = coarse;
    for (int o = -search; o <= search; ++o) {
        double cost = 0;
        for (int i = 0; i < span + search; ++i) {
            const int j = i - search - o; // index into the sound
            const float s = j >= 0 && j < int(sound.size()) ? sound[size_t(j)] : 0.0f;
            cost += std::fabs(rest[size_t(i)] - s);
        }
        if (best < 0 || cost < best) {
            best = cost;
            bestAt = coarse + o;
        }
    }
    return bestAt;
}

// Asks for the files while the last ones may still ring and waits for the
// sink to leave what was sounding.
Press pressRinging(const QStringList& files)
{
    Press p;
    std::vector<float> sound;
    for (const QString& f : files) {
        const std::vector<qint16>& pcm = pcmOf(f);
        if (sound.size() < pcm.size())
            sound.resize(pcm.size(), 0.0f);
        for (size_t i = 0; i < pcm.size(); ++i)
            sound[i] += pcm[i] * 0.5f;
    }
    const size_t from = g_rec.frames();
    g_lastBeat = steadyNs();
    g_watching = true;
    g_floorWatching = true;
    const qint64 t0 = steadyNs();
    for (const QString& f : files)
        QMMultiMedia::AudioPoolPlayer::instance()->play(f);
    QElapsedTimer t;
    t.start();
    size_t looked = from;
    while (t.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        qint64 onset = departure(looked, sound);
        if (onset >= 0) {
            // Its whole first stretch is there to compare with.
            while (g_rec.frames() < size_t(onset) + 2200 && t.elapsed() < 1500)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            onset = refine(onset, sound);
            p.onset = onset;
            p.toServerMs = (g_rec.timeOfFrame(onset) - double(t0)) / 1e6;
            g_placed.push_back(Placed{onset, sound});
            break;
        }
        looked = std::max(from, g_rec.frames() > 64 ? g_rec.frames() - 64 : from);
    }
    g_watching = false;
    g_floorWatching = false;
    return p;
}

// Asks for the files and waits for the first sample at the sink.
Press press(const QStringList& files)
{
    Press p;
    const size_t from = g_rec.frames();
    g_lastBeat = steadyNs();
    g_watching = true;
    g_floorWatching = true;
    const qint64 t0 = steadyNs();
    for (const QString& f : files)
        QMMultiMedia::AudioPoolPlayer::instance()->play(f);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const qint64 onset = g_rec.firstSound(from);
        if (onset >= 0) {
            p.onset = onset;
            p.toServerMs = (g_rec.timeOfFrame(onset) - double(t0)) / 1e6;
            break;
        }
    }
    wait(100);
    g_watching = false;
    g_floorWatching = false;
    return p;
}

// The floor: the note written into the plain stream kept open.
Press pressPlain(bench::PlainStream& floor, const std::vector<qint16>& mono)
{
    Press p;
    std::vector<qint16> half(mono.size());
    for (size_t i = 0; i < mono.size(); ++i)
        half[i] = qint16(mono[i] / 2);
    const size_t from = g_rec.frames();
    const qint64 t0 = steadyNs();
    floor.play(std::move(half));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) {
        const qint64 onset = g_rec.firstSound(from);
        if (onset >= 0) {
            p.onset = onset;
            p.toServerMs = (g_rec.timeOfFrame(onset) - double(t0)) / 1e6;
            break;
        }
        wait(1);
    }
    return p;
}

// Where each note of a chord begins in the recording, with the others held
// at the common onset: the spread of those, in ms.
double chordSpreadMs(const std::vector<qint16>& rec, qint64 onset, const std::vector<std::vector<qint16>>& notes)
{
    constexpr int span = 2048, search = 441;
    std::vector<float> mixed(span, 0.0f);
    for (const auto& n : notes)
        for (int i = 0; i < span && i < int(n.size()); ++i)
            mixed[size_t(i)] += n[size_t(i)] * 0.5f;
    std::vector<qint64> found;
    for (const auto& n : notes) {
        double best = -1;
        qint64 bestLag = 0;
        for (int lag = -search; lag <= search; ++lag) {
            double cost = 0;
            for (int i = -search; i < span; ++i) {
                const qint64 at = onset + i;
                if (at < 0 || at >= qint64(rec.size()))
                    continue;
                // The others at the common onset, this one at onset + lag.
                float expected = i >= 0 ? mixed[size_t(i)] - (i < int(n.size()) ? n[size_t(i)] * 0.5f : 0) : 0;
                const int j = i - lag;
                if (j >= 0 && j < int(n.size()))
                    expected += n[size_t(j)] * 0.5f;
                cost += std::fabs(rec[size_t(at)] - expected);
            }
            if (best < 0 || cost < best) {
                best = cost;
                bestLag = lag;
            }
        }
        found.push_back(bestLag);
    }
    const auto [lo, hi] = std::minmax_element(found.begin(), found.end());
    return double(*hi - *lo) * 1000.0 / 44100.0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_SoundPress <resources folder> [--cold] [presses]\n");
        return 2;
    }
    const QDir resources(args[1]);
    const bool cold = args.contains("--cold");
    const bool stallOnly = args.contains("--stall");
    const int firstAt = args.indexOf("--first");
    const int firstMs = firstAt > 0 ? args.value(firstAt + 1).toInt() : -1;
    int presses = 20;
    for (int i = 2; i < args.size(); ++i)
        if (args[i].toInt() > 0 && i != firstAt + 1)
            presses = args[i].toInt();
    QStringList chord;
    for (const char* note : {"G4", "D3", "G3", "B3", "D4"})
        chord << resources.filePath(QString("banjo_440_%1.mp3").arg(note));
    const QString boardNote = resources.filePath("guitar_440_Fd2.mp3");
    const QString tunerString = resources.filePath("guitar_440_E2.mp3");
    for (const QString& s : chord + QStringList{boardNote, tunerString}) {
        if (!QFile::exists(s)) {
            std::fprintf(stderr, "missing %s\n", qPrintable(s));
            return 2;
        }
    }
    if (!g_rec.createSink(QString("strumvale_bench_%1").arg(QCoreApplication::applicationPid()))) {
        std::printf("no sound server reachable (start one with scripts/sound-server.sh): nothing measured\n");
        return 1;
    }
    QString error;
    if (!g_rec.start(&error)) {
        std::printf("cannot record the sink: %s\n", qPrintable(error));
        return 1;
    }
    // The GUI thread's heartbeat: the longest gap while pressing is its
    // longest stall.
    QTimer heart;
    heart.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heart, &QTimer::timeout, [] {
        const qint64 now = steadyNs();
        if (g_watching)
            g_stallMs = std::max(g_stallMs, double(now - g_lastBeat) / 1e6);
        g_lastBeat = now;
    });
    heart.start(1);
    FloorBeat floorBeat;
    floorBeat.start();
    wait(300);
    const long rssStart = procStatus("VmRSS:");
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(50);
    QString device = "none";
    QObject::connect(QMMultiMedia::SampleEngine::instance(), &QMMultiMedia::SampleEngine::outputOpened,
                     [&](bool d) { device = d ? "sound server" : "silent clock"; });
    if (stallOnly) {
        // The GUI thread with nothing of the benchmark's own on it: chords
        // pressed 150 ms apart while the last ones ring, the event loop
        // left to itself in between (the recording is not looked at).
        QMMultiMedia::SampleEngine::instance()->warmUp(chord);
        wait(2000);
        g_stallMs = 0;
        g_floorStallNs = 0;
        g_lastBeat = steadyNs();
        g_watching = true;
        g_floorWatching = true;
        for (int i = 0; i < presses; ++i) {
            for (const QString& f : chord)
                QMMultiMedia::AudioPoolPlayer::instance()->play(f);
            wait(150);
        }
        g_watching = false;
        g_floorWatching = false;
        std::printf("output: %s; %d chords 150 ms apart, nothing else on the GUI thread\n", qPrintable(device),
                    presses);
        std::printf("GUI thread: longest stall %.1f ms; floor, a bare event loop's 1 ms timer in the same "
                    "stretch: %.1f ms\n",
                    g_stallMs, double(g_floorStallNs.load()) / 1e6);
        std::fflush(stdout);
        g_rec.removeSink();
        std::_Exit(0);
    }
    if (firstMs >= 0) {
        // A page shows: after its first frame it opens the output and
        // decodes the sounds it has (here: the chord's strings), and the
        // player presses a while later.
        QMMultiMedia::SampleEngine::instance()->warmUp(chord);
        wait(firstMs);
        const Press first = pressRinging(chord);
        wait(1500);
        const Press second = pressRinging(chord);
        std::printf("output: %s; a page's first press %d ms after it showed: %.1f ms; the next, 1.5 s later: %.1f ms\n",
                    qPrintable(device), firstMs, first.toServerMs, second.toServerMs);
        std::fflush(stdout);
        g_rec.removeSink();
        std::_Exit(0);
    }
    // The floor's stream is open and writing silence from here on.
    bench::PlainStream floor;
    if (!floor.open(g_rec.sink(), &error)) {
        std::printf("cannot open the plain stream: %s\n", qPrintable(error));
        g_rec.removeSink();
        std::_Exit(1);
    }
    if (!cold) {
        // What the program does in the idle moment after its first paint.
        QStringList all;
        for (const QString& name : resources.entryList({"banjo_440_*.mp3"}, QDir::Files))
            all << resources.filePath(name);
        QMMultiMedia::SampleEngine::instance()->warmUp(all);
        wait(3000);
    } else {
        // As the program does after its first paint, the output opens; the
        // notes are not decoded yet. A person needs this long to press
        // after the window shows.
        QMMultiMedia::SampleEngine::instance()->warmUp();
        wait(500);
    }

    const std::vector<qint16> floorNote = bench::readFirstChannel(chord[0]);
    std::vector<std::vector<qint16>> chordPcm;
    for (const QString& f : chord)
        chordPcm.push_back(bench::readFirstChannel(f));
    Stats chordStats, boardStats, tunerStats, floorStats;
    double chordFirst = -1, boardFirst = -1, tunerFirst = -1;
    std::vector<qint64> chordOnsets;
    int timeouts = 0;
    for (int i = 0; i < presses; ++i) {
        timeouts += !waitQuiet(10000);
        const Press c = press(chord);
        if (c.toServerMs >= 0) {
            chordStats.add(c.toServerMs);
            chordOnsets.push_back(c.onset);
        } else {
            ++timeouts;
        }
        if (i == 0)
            chordFirst = c.toServerMs;
        timeouts += !waitQuiet(10000);
        const Press b = press({boardNote});
        if (b.toServerMs >= 0)
            boardStats.add(b.toServerMs);
        if (i == 0)
            boardFirst = b.toServerMs;
        timeouts += !waitQuiet(10000);
        const Press t = press({tunerString});
        if (t.toServerMs >= 0)
            tunerStats.add(t.toServerMs);
        if (i == 0)
            tunerFirst = t.toServerMs;
        timeouts += !waitQuiet(10000);
        const Press f = pressPlain(floor, floorNote);
        if (f.toServerMs >= 0)
            floorStats.add(f.toServerMs);
    }
    // In rhythm while the last press rings: the press must not wait behind
    // what the server holds.
    struct Rhythm
    {
        int spacingMs;
        Stats chord, board, tuner;
    };
    std::vector<Rhythm> rhythms = {{1500, {}, {}, {}}, {300, {}, {}, {}}};
    for (Rhythm& r : rhythms) {
        for (int source = 0; source < 3; ++source) {
            const QStringList files = source == 0 ? chord : QStringList{source == 1 ? boardNote : tunerString};
            Stats& stats = source == 0 ? r.chord : source == 1 ? r.board : r.tuner;
            timeouts += !waitQuiet(10000);
            g_placed.clear();
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < presses; ++i) {
                while (clock.elapsed() < qint64(i) * r.spacingMs)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
                const Press p = pressRinging(files);
                if (p.toServerMs >= 0)
                    stats.add(p.toServerMs);
                else
                    ++timeouts;
            }
        }
    }
    waitQuiet(10000);
    const long rssAfter = procStatus("VmRSS:");
    const long threads = procStatus("Threads:");
    g_rec.stop();
    double origin = 0;
    const std::vector<qint16> rec = g_rec.take(&origin);
    Stats spread;
    for (qint64 onset : chordOnsets)
        spread.add(chordSpreadMs(rec, onset, chordPcm));

    std::printf("output: %s; %s, %d rounds (chord, board note, tuner string, plain stream)\n", qPrintable(device),
                cold ? "cold start, output open, nothing decoded" : "after warm-up", presses);
    std::printf("call into the pool to first sample at the server:\n");
    std::printf("  banjo chord (5 notes): first %.1f ms; %s\n", chordFirst, qPrintable(chordStats.line()));
    std::printf("  board note (guitar F#2): first %.1f ms; %s\n", boardFirst, qPrintable(boardStats.line()));
    std::printf("  tuner string (guitar E2): first %.1f ms; %s\n", tunerFirst, qPrintable(tunerStats.line()));
    std::printf("  floor, the note written into a plain stream kept open with the program's %d ms buffer: %s\n",
                QMMultiMedia::PulseAudioOutput::kLatencyMs, qPrintable(floorStats.line()));
    for (const Rhythm& r : rhythms) {
        std::printf("call to first sample while the last one rings, %d ms apart:\n", r.spacingMs);
        std::printf("  banjo chord: %s\n", qPrintable(r.chord.line()));
        std::printf("  board note: %s\n", qPrintable(r.board.line()));
        std::printf("  tuner string: %s\n", qPrintable(r.tuner.line()));
    }
    std::printf("chord strings' onsets in the recording, spread: median %.3f ms, max %.3f ms\n", spread.pct(0.5),
                spread.pct(1));
    std::printf("GUI thread: longest stall around a press %.1f ms; floor, a bare event loop's 1 ms timer in the "
                "same stretches: %.1f ms\n",
                g_stallMs, double(g_floorStallNs.load()) / 1e6);
    std::printf("threads %ld; RSS %ld KiB at start, %ld KiB after the presses (%+ld KiB)\n", threads, rssStart,
                rssAfter, rssAfter - rssStart);
    if (timeouts)
        std::printf("%d waits timed out\n", timeouts);
    std::fflush(stdout);
    g_rec.removeSink();
    std::_Exit(0);
}
