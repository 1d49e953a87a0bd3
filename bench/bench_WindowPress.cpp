// A press as a user makes it: a click on the program's own window, through
// the window system, to the first sample of the chord at the sound server.
// The program is started as run.sh starts it (build/app/Strumvale, in
// build/app), without the privilege to raise its own threads' priority, as
// a desktop user runs it. The clicks go to the X server through XTest; the
// moment each is sent is its time on the monotonic clock. The program's
// sink is a null sink of the benchmark's own, recorded with the time each
// piece arrived (bench/SinkRecorder.h).
//
// Every press comes while the last chord still rings: a root button, then
// the play button (a new chord), then the play button again a second later
// (the same chord once more), and so on, the roots G and C in turn. Where a
// press begins in the recording is where the recording leaves what was
// sounding and the chord's strings, as the banjo page's own table names
// them, at the pool's volume, fit best from there on; what should sound
// there is every press's chord from where it began. At the same moment as
// each click, a plain stream kept open with the program's own buffer
// (bench/PlainStream.h) on a sink of its own writes a click: the floor,
// what an open stream of that length costs in the same run.
//
// Gaps: stretches of near silence (over 0.5 ms) inside sound that should be
// ringing, in the program's recording, and in the plain stream's steady
// square wave over the same stretch, per minute of each.
//
// The window's buttons are found by the program's own main with a probe
// linked in (bench_PressStrumvale, PRESS_PROBE_TARGET=buttons), run once
// first on the same display at the same size.
//
// Usage: bench_WindowPress [--busy] [--seconds S]
//   --seconds S: each stretch of presses lasts S seconds (default 60).
//   --busy: after the quiet stretch, another one beside bench::BusyLoops,
//           four spinning processes per core, the floor under the same load.
// Needs an X display with a window manager (DISPLAY) and a sound server
// (PULSE_SERVER or the session's); bench/run-press-sound.sh provides both.

#include "BusyLoops.h"
#include "PlainStream.h"
#include "PressTimes.h"
#include "SinkRecorder.h"

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMusic/BanjoChordsMainPage.h>
#include <QMMusic/ChordNaming.h>
#include <QMWidgets/App.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench::steadyNs;

constexpr int kRate = bench::SinkRecorder::kRate;
// The floor's steady sound and its click, far louder, so that the one is
// told from the other in the recording.
constexpr int kToneLevel = 8192;
constexpr int kToneHz = 10;
constexpr int kClickLevel = 30000;
// Long enough that a click written late, whose late part the server drops,
// is still heard.
constexpr int kClickFrames = kRate / 25;
constexpr int kClickSeen = 20000;
// A gap: this many frames or more quieter than kQuiet where the sound that
// should be there reaches kLoud.
constexpr int kGapFrames = 22;
constexpr int kQuiet = 64;
constexpr int kLoud = 2048;

void sleepUntilNs(qint64 ns)
{
    const qint64 now = steadyNs();
    if (ns > now)
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns - now));
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    const QList<QByteArray> fields = f.readAll().split(' ');
    return QString::fromLatin1(fields.mid(0, 3).join(' '));
}

struct Stats : bench::PressTimes
{
    QString line() const
    {
        return QString("median %1, max %2 ms (min %3, %4 presses)")
            .arg(pct(0.5), 0, 'f', 1)
            .arg(pct(1), 0, 'f', 1)
            .arg(pct(0), 0, 'f', 1)
            .arg(v.size());
    }
};

// The X side: the program's window and clicks into it.
class Pointer
{
public:
    ~Pointer()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    bool open(QString* error)
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) {
            *error = QStringLiteral("no X display (DISPLAY)");
            return false;
        }
        int event = 0, errorBase = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_display, &event, &errorBase, &major, &minor)) {
            *error = QStringLiteral("the X server has no XTest");
            return false;
        }
        return true;
    }

    // The top-level window of process `pid` as the window manager lists
    // it, or 0.
    Window windowOf(qint64 pid)
    {
        const Window root = DefaultRootWindow(m_display);
        const std::vector<unsigned long> clients = property(root, "_NET_CLIENT_LIST", XA_WINDOW);
        for (unsigned long w : clients) {
            const std::vector<unsigned long> owner = property(Window(w), "_NET_WM_PID", XA_CARDINAL);
            XWindowAttributes a;
            if (!owner.empty() && qint64(owner[0]) == pid && XGetWindowAttributes(m_display, Window(w), &a)
                && a.map_state == IsViewable)
                return Window(w);
        }
        return 0;
    }

    // The window's inside: its top-left corner on the screen and its size.
    bool geometry(Window w, int* x, int* y, int* width, int* height)
    {
        XWindowAttributes a;
        if (!XGetWindowAttributes(m_display, w, &a))
            return false;
        Window child = 0;
        if (!XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, x, y, &child))
            return false;
        *width = a.width;
        *height = a.height;
        return true;
    }

    void moveTo(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XFlush(m_display);
    }

    // Presses and releases the left button where the pointer is; the
    // monotonic time at which the pair is sent to the server.
    qint64 click()
    {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        const qint64 sent = steadyNs();
        XFlush(m_display);
        return sent;
    }

private:
    std::vector<unsigned long> property(Window w, const char* name, Atom type)
    {
        std::vector<unsigned long> values;
        Atom actual = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom atom = XInternAtom(m_display, name, True);
        if (atom == None)
            return values;
        if (XGetWindowProperty(m_display, w, atom, 0, 4096, False, type, &actual, &format, &count, &after, &data)
                == Success
            && data && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.assign(longs, longs + count);
        }
        if (data)
            XFree(data);
        return values;
    }

    Display* m_display = nullptr;
};

struct Layout
{
    int width = 0, height = 0;
    QHash<QString, QPoint> buttons; // "PlayButton", "PanelButton G", ...
};

// Where the program's buttons are, from its own main with the probe linked
// in, run once on the same display.
bool locateButtons(const QString& probe, const QString& folder, const QProcessEnvironment& env, Layout* layout,
                   QString* error)
{
    QProcess p;
    QProcessEnvironment e = env;
    e.insert(QStringLiteral("PRESS_PROBE_TARGET"), QStringLiteral("buttons"));
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(probe, QStringList());
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        *error = QStringLiteral("the probe did not list the buttons within a minute");
        return false;
    }
    for (const QByteArray& raw : p.readAllStandardOutput().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const QStringList f = line.split(' ');
        if (f.value(0) == QLatin1String("window") && f.size() >= 3) {
            layout->width = f[1].toInt();
            layout->height = f[2].toInt();
        } else if (f.value(0) == QLatin1String("button") && f.size() >= 4) {
            const QString text = QStringList(f.mid(4)).join(' ');
            layout->buttons.insert(text.isEmpty() ? f[3] : f[3] + ' ' + text, QPoint(f[1].toInt(), f[2].toInt()));
        }
    }
    if (layout->width <= 0) {
        *error = QStringLiteral("the probe found no window: ") + QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return true;
}

// The banjo page's own chord table, opened to the benchmark.
class ChordTable : public QMMusic::BanjoChordsMainPage
{
public:
    QStringList samples(const QString& name) const { return chordSamples.value(QMMusic::chordIndexOfName(name)); }
};

// What a press of a chord adds to the sink: its strings' samples summed at
// the pool's volume, as the page plays them (the limiter aside).
std::vector<float> chordSound(const QStringList& files, const QString& folder)
{
    const float gain = float(QMMultiMedia::AudioPoolPlayer::instance()->pool()->volume()) / 100.0f;
    std::vector<float> sound;
    for (const QString& file : files) {
        if (file.isEmpty())
            continue;
        const std::vector<qint16> pcm = bench::readFirstChannel(QDir(folder).filePath(file));
        if (sound.size() < pcm.size())
            sound.resize(pcm.size(), 0.0f);
        for (size_t i = 0; i < pcm.size(); ++i)
            sound[i] += float(pcm[i]) * gain;
    }
    return sound;
}

struct Click
{
    qint64 sentNs;
    QString chord;
    bool again; // the same chord pressed again, not a new one
    bool timed; // a press to lead in is placed, not counted
};

struct Stretch
{
    QString name;
    std::vector<Click> clicks;
    qint64 beginNs = 0, endNs = 0;
    QString loadBefore, loadAfter;
    std::vector<bench::ThreadScheduling> threads;
};

// The program's recording taken apart: what should sound there (every
// press's chord where it began) beside what does.
class Heard
{
public:
    Heard(bench::SinkRecorder& recorder, std::vector<qint16> samples)
        : m_recorder(recorder)
        , m_rec(std::move(samples))
        , m_expected(m_rec.size(), 0.0f)
    {
    }

    const std::vector<qint16>& samples() const { return m_rec; }

    // The frame the sink rendered at monotonic time `ns`.
    qint64 frameAt(qint64 ns)
    {
        qint64 lo = 0, hi = qint64(m_rec.size());
        while (lo < hi) {
            const qint64 mid = (lo + hi) / 2;
            if (m_recorder.timeOfFrame(mid) < double(ns))
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }

    double timeOf(qint64 frame) { return m_recorder.timeOfFrame(frame); }

    // Where `sound` began in [from, to): the first frame where the recording
    // leaves what should sound by more than a whisper (or more than a
    // limiter near the ceiling may change it), less the frames the sound
    // takes to rise that far, moved to where the sound fits best, and
    // taken only if the sound then explains most of what was left; else
    // the search goes on after that frame. A gap (near silence) is no sound
    // beginning. -1 where none is found; *unexplained: the share of the
    // sound the recording does not hold where it was taken.
    qint64 onset(qint64 from, qint64 to, const std::vector<float>& sound, double* unexplained) const
    {
        qint64 rise = 0;
        while (rise < qint64(sound.size()) && std::fabs(sound[size_t(rise)]) <= 200)
            ++rise;
        from = std::max<qint64>(0, from);
        to = std::min<qint64>(to, qint64(m_rec.size()));
        // A recording that has moved against what should sound (a server
        // that plays late sound late) departs everywhere: the search gives
        // up after so many tries, and looks far back only once.
        int tries = 200;
        bool lookedBack = false;
        for (qint64 f = from; f < to && tries > 0; ++f) {
            const float heard = float(m_rec[size_t(f)]);
            const float expected = m_expected[size_t(f)];
            if (std::abs(m_rec[size_t(f)]) < kQuiet
                || std::fabs(heard - expected) <= 200 + 0.05f * std::fabs(expected))
                continue;
            --tries;
            qint64 at = refine(f - rise, sound, unexplained);
            if (*unexplained <= 0.5)
                return at;
            // Its beginning may have been lost in a gap: the sound as it
            // goes on from here, begun anywhere since the click.
            if (!lookedBack) {
                lookedBack = true;
                at = realign(from, f, sound, unexplained);
                if (*unexplained <= 0.5)
                    return at;
            }
            f += 44;
        }
        return -1;
    }

    // The frame in [from, seen] at which `sound` began, judged by the part
    // of it heard from `seen` on.
    qint64 realign(qint64 from, qint64 seen, const std::vector<float>& sound, double* unexplained) const
    {
        constexpr int span = 2048, step = 8;
        auto costAt = [&](qint64 at, double* level) {
            double cost = 0;
            *level = 0;
            for (qint64 f = seen; f < seen + span && f < qint64(m_rec.size()); ++f) {
                if (std::abs(m_rec[size_t(f)]) < kQuiet)
                    continue;
                const qint64 j = f - at;
                const float v = j >= 0 && j < qint64(sound.size()) ? sound[size_t(j)] : 0.0f;
                cost += std::fabs(float(m_rec[size_t(f)]) - m_expected[size_t(f)] - v);
                *level += std::fabs(v);
            }
            return cost;
        };
        double best = -1, bestLevel = 0;
        qint64 bestAt = seen;
        for (qint64 at = std::max<qint64>(0, from); at <= seen; at += step) {
            double level = 0;
            const double cost = costAt(at, &level);
            if (best < 0 || cost < best) {
                best = cost;
                bestAt = at;
                bestLevel = level;
            }
        }
        for (qint64 at = bestAt - step; at <= bestAt + step; ++at) {
            double level = 0;
            const double cost = costAt(at, &level);
            if (cost < best) {
                best = cost;
                bestAt = at;
                bestLevel = level;
            }
        }
        *unexplained = bestLevel > 0 ? best / bestLevel : 1;
        return bestAt;
    }

    // The first frame from `onset` on that is heard: the onset itself,
    // unless the sound's beginning fell into a gap.
    qint64 heardFrom(qint64 onset) const
    {
        qint64 f = std::max<qint64>(0, onset);
        qint64 quiet = 0;
        while (f + quiet < qint64(m_rec.size()) && std::abs(m_rec[size_t(f + quiet)]) < kQuiet)
            ++quiet;
        return quiet >= kGapFrames ? f + quiet : f;
    }

    // The frame near `coarse` at which `sound`, added to what should sound,
    // matches the recording best (frames in a gap left out), and how much
    // of the sound is left unexplained there (0: all of it matches, 1: as
    // if it were not there).
    qint64 refine(qint64 coarse, const std::vector<float>& sound, double* unexplained) const
    {
        constexpr int search = 48, span = 2048;
        double best = -1, level = 0;
        qint64 bestAt = coarse;
        for (int o = -search; o <= search; ++o) {
            double cost = 0;
            for (qint64 f = coarse - search; f < coarse + span + search; ++f) {
                if (f < 0 || f >= qint64(m_rec.size()) || std::abs(m_rec[size_t(f)]) < kQuiet)
                    continue;
                const qint64 j = f - coarse - o;
                const float s = j >= 0 && j < qint64(sound.size()) ? sound[size_t(j)] : 0.0f;
                cost += std::fabs(float(m_rec[size_t(f)]) - m_expected[size_t(f)] - s);
                if (o == 0)
                    level += std::fabs(s);
            }
            if (best < 0 || cost < best) {
                best = cost;
                bestAt = coarse + o;
            }
        }
        *unexplained = level > 0 ? best / level : 1;
        return bestAt;
    }

    void place(qint64 onset, const std::vector<float>& sound)
    {
        for (size_t i = 0; i < sound.size(); ++i) {
            const qint64 f = onset + qint64(i);
            if (f >= 0 && f < qint64(m_expected.size()))
                m_expected[size_t(f)] += sound[i];
        }
    }

    // Stretches of near silence of kGapFrames or more in [from, to) where
    // what should sound reaches kLoud.
    int gaps(qint64 from, qint64 to, double* silentMs) const
    {
        from = std::max<qint64>(0, from);
        to = std::min<qint64>(to, qint64(m_rec.size()));
        int count = 0;
        qint64 silent = 0;
        for (qint64 f = from; f < to;) {
            qint64 g = f;
            float loud = 0;
            while (g < to && std::abs(m_rec[size_t(g)]) < kQuiet) {
                loud = std::max(loud, std::fabs(m_expected[size_t(g)]));
                ++g;
            }
            if (g - f >= kGapFrames && loud >= kLoud) {
                ++count;
                silent += g - f;
            }
            f = g + 1;
        }
        *silentMs = double(silent) * 1000.0 / kRate;
        return count;
    }

    // The plain stream's recording: its steady tone should be everywhere.
    void expectEverywhere(qint64 from, qint64 to, float level)
    {
        for (qint64 f = std::max<qint64>(0, from); f < std::min<qint64>(to, qint64(m_expected.size())); ++f)
            m_expected[size_t(f)] = level;
    }

private:
    bench::SinkRecorder& m_recorder;
    std::vector<qint16> m_rec;
    std::vector<float> m_expected;
};

struct Figures
{
    Stats fresh, again, floor;
    int unheard = 0, floorUnheard = 0, beganInGap = 0;
    int gaps = 0, floorGaps = 0;
    double gapMs = 0, floorGapMs = 0, minutes = 0, floorMinutes = 0;
};

void printThreads(const std::vector<bench::ThreadScheduling>& threads)
{
    std::printf("  the program's threads (name: policy, real-time priority, nice):\n");
    for (const bench::ThreadScheduling& t : threads)
        std::printf("    %-16s %s %d %d\n", qPrintable(t.name), qPrintable(t.policy), t.rtPriority, t.nice);
    int realTime = 0;
    for (const bench::ThreadScheduling& t : threads)
        realTime += t.policy == QLatin1String("SCHED_FIFO") || t.policy == QLatin1String("SCHED_RR");
    std::printf("  %d of %zu threads real-time\n", realTime, threads.size());
}

} // namespace

int main(int argc, char** argv)
{
    // The program and its probe show on the display; the benchmark's own
    // page (for its chord table) is never shown.
    const QProcessEnvironment systemEnv = QProcessEnvironment::systemEnvironment();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QMWidgets::App app(argc, argv, QStringLiteral("Halvory"), QStringLiteral("StrumvaleBenchmark"));
    const QStringList args = app.arguments();
    const bool busy = args.contains(QStringLiteral("--busy"));
    const int secondsAt = args.indexOf(QStringLiteral("--seconds"));
    const int seconds = secondsAt > 0 ? std::max(10, args.value(secondsAt + 1).toInt()) : 60;

    const QString benchDir = QCoreApplication::applicationDirPath();
    const QString appDir = QDir(benchDir + QStringLiteral("/../app")).canonicalPath();
    const QString program = appDir + QStringLiteral("/Strumvale");
    const QString probe = benchDir + QStringLiteral("/bench_PressStrumvale");
    for (const QString& file : {program, probe}) {
        if (!QFile::exists(file)) {
            std::fprintf(stderr, "missing %s (build the targets Strumvale and bench_PressStrumvale)\n",
                         qPrintable(file));
            return 2;
        }
    }
    QString error;
    Pointer pointer;
    if (!pointer.open(&error)) {
        std::printf("%s: nothing measured\n", qPrintable(error));
        return 1;
    }

    // The floor's sink first: making a sink names it the program's.
    bench::SinkRecorder floorRec, programRec;
    const qint64 self = QCoreApplication::applicationPid();
    if (!floorRec.createSink(QString("strumvale_floor_%1").arg(self))
        || !programRec.createSink(QString("strumvale_press_%1").arg(self))) {
        std::printf("no sound server reachable (start one with scripts/sound-server.sh): nothing measured\n");
        return 1;
    }
    QTemporaryDir scratch;
    auto done = [&](int code) {
        floorRec.removeSink();
        programRec.removeSink();
        scratch.remove();
        std::fflush(stdout);
        std::_Exit(code);
    };
    if (!floorRec.start(&error) || !programRec.start(&error)) {
        std::printf("cannot record the sinks: %s\n", qPrintable(error));
        done(1);
    }

    QProcessEnvironment env = systemEnv;
    env.insert(QStringLiteral("PULSE_SINK"), programRec.sink());
    Layout layout;
    if (!locateButtons(probe, appDir, env, &layout, &error)) {
        std::printf("%s\n", qPrintable(error));
        done(1);
    }
    const QStringList roots = {QStringLiteral("G"), QStringLiteral("C")};
    // The sounds the presses should add: the window opens on "A".
    std::map<QString, std::vector<float>> sounds;
    {
        QDir::setCurrent(appDir);
        ChordTable table;
        for (const QString& name : roots + QStringList{QStringLiteral("A")}) {
            sounds[name] = chordSound(table.samples(name), appDir);
            if (sounds[name].empty()) {
                std::printf("chord %s has no sound in %s/Resources\n", qPrintable(name), qPrintable(appDir));
                done(1);
            }
        }
    }
    for (const QString& name : QStringList{QStringLiteral("PlayButton")} + roots) {
        const QString key = name == QLatin1String("PlayButton") ? name : QStringLiteral("PanelButton ") + name;
        if (!layout.buttons.contains(key)) {
            std::printf("the window shows no button %s\n", qPrintable(key));
            done(1);
        }
    }

    // The program, as run.sh starts it. Run by root it could make its own
    // threads real-time, which a desktop user cannot: that privilege is
    // taken from it.
    QProcess strumvale;
    strumvale.setProcessEnvironment(env);
    strumvale.setWorkingDirectory(appDir);
    strumvale.setStandardOutputFile(scratch.filePath(QStringLiteral("out")));
    strumvale.setStandardErrorFile(scratch.filePath(QStringLiteral("err")));
    if (::geteuid() == 0)
        strumvale.start(QStringLiteral("setpriv"), {QStringLiteral("--bounding-set=-sys_nice"), program});
    else
        strumvale.start(program, QStringList());
    if (!strumvale.waitForStarted(10000)) {
        std::printf("cannot start %s\n", qPrintable(program));
        done(1);
    }
    const qint64 pid = strumvale.processId();
    auto endProgram = [&] {
        strumvale.terminate();
        if (!strumvale.waitForFinished(5000)) {
            strumvale.kill();
            strumvale.waitForFinished(5000);
        }
    };
    auto programSaid = [&] {
        QFile err(scratch.filePath(QStringLiteral("err")));
        return err.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(err.readAll().right(2000)) : QString();
    };
    Window window = 0;
    QElapsedTimer waited;
    waited.start();
    while (!(window = pointer.windowOf(pid))) {
        if (waited.elapsed() > 30000 || strumvale.state() != QProcess::Running) {
            std::printf("the program showed no window within 30 s; it said:\n%s\n", qPrintable(programSaid()));
            endProgram();
            done(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The program decodes its chords once its first frame is up; a person
    // needs a few seconds to reach for the mouse.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int left = 0, top = 0, width = 0, height = 0;
    if (!pointer.geometry(window, &left, &top, &width, &height) || width != layout.width
        || height != layout.height) {
        std::printf("the window is %dx%d where the probe's was %dx%d: its buttons would be elsewhere\n", width,
                    height, layout.width, layout.height);
        endProgram();
        done(1);
    }
    auto at = [&](const QString& key) { return QPoint(left, top) + layout.buttons.value(key); };
    const QPoint play = at(QStringLiteral("PlayButton"));

    bench::PlainStream floor;
    if (!floor.open(floorRec.sink(), &error)) {
        std::printf("cannot open the plain stream: %s\n", qPrintable(error));
        endProgram();
        done(1);
    }
    std::vector<qint16> click(static_cast<size_t>(kClickFrames));
    for (size_t i = 0; i < click.size(); ++i)
        click[i] = qint16((i / 11) % 2 ? -kClickLevel : kClickLevel);

    // A stretch of presses, `seconds` long: a root, then play, then play
    // again, in a 2.5 s round; the floor clicks with every play. A press of
    // the chord shown leads in, so that the first counted press, too, comes
    // while a chord rings.
    QString shown = QStringLiteral("A");
    auto pressFor = [&](const QString& name) {
        Stretch s;
        s.name = name;
        s.loadBefore = loadAverage();
        floor.setTone(kToneLevel, kToneHz);
        pointer.moveTo(play.x(), play.y());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s.clicks.push_back(Click{pointer.click(), shown, true, false});
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        s.beginNs = steadyNs();
        const qint64 roundNs = 2500000000LL;
        int round = 0;
        for (; steadyNs() + roundNs <= s.beginNs + qint64(seconds) * 1000000000LL; ++round) {
            const qint64 r0 = s.beginNs + qint64(round) * roundNs;
            shown = roots[round % 2];
            const QPoint root = at(QStringLiteral("PanelButton ") + shown);
            // The hand moves on once the last click is well over: a move
            // sent with a click would carry its release elsewhere.
            sleepUntilNs(r0);
            pointer.moveTo(root.x(), root.y());
            sleepUntilNs(r0 + 100000000LL);
            pointer.click();
            sleepUntilNs(r0 + 400000000LL);
            pointer.moveTo(play.x(), play.y());
            for (int k = 0; k < 2; ++k) {
                sleepUntilNs(r0 + (k == 0 ? 700000000LL : 1700000000LL));
                const qint64 sent = pointer.click();
                floor.play(click);
                s.clicks.push_back(Click{sent, shown, k == 1, true});
            }
        }
        sleepUntilNs(s.beginNs + qint64(round) * roundNs);
        s.threads = bench::threadScheduling(pid_t(pid));
        s.endNs = steadyNs();
        floor.setTone(0, 0);
        s.loadAfter = loadAverage();
        return s;
    };

    std::vector<Stretch> stretches;
    stretches.push_back(pressFor(QStringLiteral("quiet")));
    if (busy) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        int spinning = 0;
        {
            bench::BusyLoops loops(4);
            spinning = loops.count();
            std::this_thread::sleep_for(std::chrono::seconds(1));
            stretches.push_back(pressFor(QString("busy, %1 spinning processes").arg(spinning)));
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::vector<bench::ThreadScheduling> threadsAtEnd = bench::threadScheduling(pid_t(pid));
    const bool programRan = strumvale.state() == QProcess::Running;
    endProgram();
    floor.close();
    floorRec.stop();
    programRec.stop();

    double origin = 0;
    Heard heard(programRec, programRec.take(&origin));
    Heard floorHeard(floorRec, floorRec.take(&origin));
    std::vector<Figures> figures;
    for (const Stretch& s : stretches) {
        Figures f;
        for (size_t i = 0; i < s.clicks.size(); ++i) {
            const Click& c = s.clicks[i];
            const std::vector<float>& sound = sounds[c.chord];
            // A sound cannot begin before its click; the recording's dating
            // may be a few milliseconds off either way.
            const qint64 from = heard.frameAt(c.sentNs - 5000000);
            const qint64 to = i + 1 < s.clicks.size() ? heard.frameAt(s.clicks[i + 1].sentNs) : from + kRate;
            double unexplained = 1;
            const qint64 onset = heard.onset(from, to, sound, &unexplained);
            if (onset >= 0)
                heard.place(onset, sound);
            if (!c.timed)
                continue;
            if (onset < 0)
                ++f.unheard;
            else
                (c.again ? f.again : f.fresh).add((heard.timeOf(heard.heardFrom(onset)) - double(c.sentNs)) / 1e6);
            if (onset >= 0 && heard.heardFrom(onset) != onset)
                ++f.beganInGap;
            const qint64 floorFrom = floorHeard.frameAt(c.sentNs - 5000000);
            const qint64 floorTo = floorFrom + kRate;
            qint64 seen = -1;
            for (qint64 k = std::max<qint64>(0, floorFrom);
                 k < std::min<qint64>(floorTo, qint64(floorHeard.samples().size())); ++k) {
                if (std::abs(floorHeard.samples()[size_t(k)]) > kClickSeen) {
                    seen = k;
                    break;
                }
            }
            if (seen < 0)
                ++f.floorUnheard;
            else
                f.floor.add((floorHeard.timeOf(seen) - double(c.sentNs)) / 1e6);
        }
        // Gaps from the stretch's first press to its end; the floor's tone
        // from where it is first heard to the stretch's end.
        const qint64 gapFrom = heard.frameAt(s.clicks.empty() ? s.beginNs : s.clicks.front().sentNs);
        const qint64 gapTo = heard.frameAt(s.endNs);
        f.gaps = heard.gaps(gapFrom, gapTo, &f.gapMs);
        f.minutes = double(gapTo - gapFrom) / kRate / 60.0;
        qint64 toneFrom = floorHeard.frameAt(s.beginNs);
        while (toneFrom < qint64(floorHeard.samples().size())
               && std::abs(floorHeard.samples()[size_t(toneFrom)]) < kToneLevel / 2)
            ++toneFrom;
        const qint64 toneTo = floorHeard.frameAt(s.endNs);
        floorHeard.expectEverywhere(toneFrom, toneTo, float(kToneLevel));
        f.floorGaps = floorHeard.gaps(toneFrom, toneTo, &f.floorGapMs);
        f.floorMinutes = double(std::max<qint64>(0, toneTo - toneFrom)) / kRate / 60.0;
        figures.push_back(f);
    }

    std::printf("the program's window, clicked through XTest; a plain stream kept open with the program's "
                "%d ms buffer on a sink of its own as the floor\n",
                QMMultiMedia::PulseAudioOutput::kLatencyMs);
    for (size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& s = stretches[i];
        const Figures& f = figures[i];
        std::printf("%s, %.0f s, load average %s before, %s after:\n", qPrintable(s.name),
                    double(s.endNs - s.beginNs) / 1e9, qPrintable(s.loadBefore), qPrintable(s.loadAfter));
        std::printf("  click to the first sample at the sink, while the last chord rings:\n");
        std::printf("    a new chord's play: %s\n", qPrintable(f.fresh.line()));
        std::printf("    the same chord again: %s\n", qPrintable(f.again.line()));
        Stats all;
        for (double v : f.fresh.v)
            all.add(v);
        for (double v : f.again.v)
            all.add(v);
        std::printf("    all presses: %s\n", qPrintable(all.line()));
        std::printf("    floor, the plain stream's click at the same moment: %s\n", qPrintable(f.floor.line()));
        if (f.beganInGap)
            std::printf("    %d presses began inside a gap: timed to where they were first heard\n", f.beganInGap);
        if (f.unheard || f.floorUnheard)
            std::printf("    %d presses not found before the next one, %d floor clicks not heard\n", f.unheard,
                        f.floorUnheard);
        std::printf("  gaps inside ringing sound: program %d in %.2f min (%.1f per minute, %.1f ms of silence); "
                    "floor %d in %.2f min (%.1f per minute, %.1f ms)\n",
                    f.gaps, f.minutes, f.minutes > 0 ? f.gaps / f.minutes : 0.0, f.gapMs, f.floorGaps,
                    f.floorMinutes, f.floorMinutes > 0 ? f.floorGaps / f.floorMinutes : 0.0, f.floorGapMs);
        printThreads(s.threads);
    }
    if (stretches.size() > 1 && figures[0].fresh.pct(0.5) > 0) {
        Stats quiet, loaded;
        for (const Stats* s : {&figures[0].fresh, &figures[0].again})
            for (double v : s->v)
                quiet.add(v);
        for (const Stats* s : {&figures[1].fresh, &figures[1].again})
            for (double v : s->v)
                loaded.add(v);
        std::printf("busy against quiet: median %.2f x, max %.2f x; floor median %.2f x\n",
                    loaded.pct(0.5) / quiet.pct(0.5), loaded.pct(1) / quiet.pct(1),
                    figures[1].floor.pct(0.5) / figures[0].floor.pct(0.5));
    }
    if (threadsAtEnd.empty() || !programRan)
        std::printf("the program was no longer running at the end\n");
    if (floor.failures())
        std::printf("the plain stream failed to write %d times\n", floor.failures());
    done(0);
}
