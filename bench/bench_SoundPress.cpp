// A chord pressed on the note pool, as the chord page presses it: how long the
// GUI thread works for the press, how long until the first audio sample
// leaves the mixer, how far apart the strings start, and what twenty quick
// presses cost in threads and memory. Built against a tree without the sample
// engine it measures what the media player allows (GUI work, the state every
// player reports, threads, memory).
//
// Usage: bench_SoundPress <resources folder> [--cold] [presses]
//   --cold: no warm-up first, so the first press pays for the back end.

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMMultiMedia/NativeAudioPlayer.h>

#if __has_include(<QMMultiMedia/SampleEngine.h>)
#include <QMMultiMedia/SampleEngine.h>
#define HAVE_SAMPLE_ENGINE 1
#endif

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long procStatus(const char* key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

struct Stats
{
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    double pct(double p) const
    {
        if (v.empty())
            return 0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[size_t(std::min<double>(double(s.size()) - 1, p * double(s.size() - 1) + 0.5))];
    }
    QString line(const char* unit) const
    {
        return QString("median %1 %4, p90 %2 %4, max %3 %4")
            .arg(pct(0.5), 0, 'f', 2)
            .arg(pct(0.9), 0, 'f', 2)
            .arg(pct(1.0), 0, 'f', 2)
            .arg(unit);
    }
};

struct Press
{
    double guiMs = 0;  // the press handler: the calls into the pool
    double passMs = 0; // the rest of the pass, where the chord is handed over
    double toSoundMs = -1;
    double spreadMs = -1;
};

QStringList g_chord;

Press pressChord()
{
    QMMultiMedia::AudioPoolPlayer* pool = QMMultiMedia::AudioPoolPlayer::instance();
    Press press;
#ifdef HAVE_SAMPLE_ENGINE
    QMMultiMedia::SampleEngine* engine = QMMultiMedia::SampleEngine::instance();
    std::vector<qint64> frames, clocks;
    const quint64 firstId = 0;
    Q_UNUSED(firstId);
    auto conn = QObject::connect(engine, &QMMultiMedia::SampleEngine::soundStarted,
                                 [&](quint64, qint64 frame, qint64 clockNs) {
                                     frames.push_back(frame);
                                     clocks.push_back(clockNs);
                                 });
#endif
    const qint64 t0 = nowNs();
    for (const QString& s : g_chord)
        pool->play(s);
    const qint64 t1 = nowNs();
    // The pass that hands the chord over ends here.
    QCoreApplication::processEvents();
    const qint64 t2 = nowNs();
    press.guiMs = double(t1 - t0) / 1e6;
    press.passMs = double(t2 - t1) / 1e6;
#ifdef HAVE_SAMPLE_ENGINE
    QElapsedTimer wait;
    wait.start();
    while (frames.size() < size_t(g_chord.size()) && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QObject::disconnect(conn);
    if (!clocks.empty()) {
        press.toSoundMs = double(*std::min_element(clocks.begin(), clocks.end()) - t0) / 1e6;
        press.spreadMs = double(*std::max_element(frames.begin(), frames.end())
                                - *std::min_element(frames.begin(), frames.end()))
            * 1000.0 / 44100.0;
    }
#else
    // The media player's own word: every player in the playing state.
    QElapsedTimer wait;
    wait.start();
    const QList<QMMultiMedia::NativeAudioPlayer*> players = pool->pool()->players();
    auto allPlaying = [&] {
        for (auto* p : pool->pool()->players())
            if (!p->isPlaying())
                return false;
        return true;
    };
    while (!allPlaying() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    press.toSoundMs = double(nowNs() - t0) / 1e6;
#endif
    return press;
}

void waitIdle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
    int presses = 30;
    for (const QString& a : args.mid(2))
        if (a.toInt() > 0)
            presses = a.toInt();
    // A G chord of the banjo's five strings.
    for (const char* note : {"G4", "D3", "G3", "B3", "D4"})
        g_chord << resources.filePath(QString("banjo_440_%1.mp3").arg(note));
    for (const QString& s : g_chord) {
        if (!QFile::exists(s)) {
            std::fprintf(stderr, "missing %s\n", qPrintable(s));
            return 2;
        }
    }
    const long rssStart = procStatus("VmRSS:");
#ifdef HAVE_SAMPLE_ENGINE
    bool device = false;
    QObject::connect(QMMultiMedia::SampleEngine::instance(), &QMMultiMedia::SampleEngine::outputOpened,
                     [&](bool d) { device = d; });
    if (!cold) {
        // What the program does in the idle moment after its first paint.
        QStringList all;
        for (const QString& name : resources.entryList({"banjo_440_*.mp3"}, QDir::Files))
            all << resources.filePath(name);
        QMMultiMedia::SampleEngine::instance()->warmUp(all);
        waitIdle(3000);
    }
#else
    if (!cold) {
        // The media back end loaded once, as a first sound would load it.
        QMMultiMedia::NativeAudioPlayer warm;
        warm.setFile(g_chord[0]);
        waitIdle(1500);
    }
#endif
    Stats gui, pass, toSound, spread;
    Press first;
    for (int i = 0; i < presses; ++i) {
        const Press p = pressChord();
        if (i == 0)
            first = p;
        gui.add(p.guiMs);
        pass.add(p.passMs);
        toSound.add(p.toSoundMs);
        if (p.spreadMs >= 0)
            spread.add(p.spreadMs);
        waitIdle(150);
    }
    waitIdle(2500);
    const long rssOne = procStatus("VmRSS:");
    long maxThreads = 0;
    int maxPlayers = 0;
    for (int i = 0; i < 20; ++i) {
        pressChord();
        maxThreads = std::max(maxThreads, procStatus("Threads:"));
        maxPlayers = std::max(maxPlayers, int(QMMultiMedia::AudioPoolPlayer::instance()->pool()->players().size()));
        waitIdle(20);
    }
    QElapsedTimer t;
    t.start();
    while (!QMMultiMedia::AudioPoolPlayer::instance()->pool()->players().isEmpty() && t.elapsed() < 15000)
        waitIdle(20);
    waitIdle(500);
    const long rssTwenty = procStatus("VmRSS:");

#ifdef HAVE_SAMPLE_ENGINE
    std::printf("engine: sample engine, output %s\n", device ? "sound device" : "silent (no device)");
#else
    std::printf("engine: one media player per sound\n");
#endif
    std::printf("%s, %d presses of a 5-note chord\n", cold ? "cold start" : "after warm-up", presses);
    std::printf("first press: GUI %.2f ms, to first sample %.2f ms, strings %.2f ms apart\n", first.guiMs,
                first.toSoundMs, first.spreadMs);
    std::printf("GUI work per press (the handler): %s\n", qPrintable(gui.line("ms")));
    std::printf("rest of the pass (handing over, and whatever else was queued): %s\n",
                qPrintable(pass.line("ms")));
#ifdef HAVE_SAMPLE_ENGINE
    std::printf("press to first sample out of the mixer: %s\n", qPrintable(toSound.line("ms")));
    std::printf("strings' start spread: %s\n", qPrintable(spread.line("ms")));
#else
    std::printf("press to every player reporting playing: %s\n", qPrintable(toSound.line("ms")));
#endif
    std::printf("20 quick presses: up to %d players, %ld threads; RSS %ld KiB at start, %ld after one "
                "round, %ld after 20 presses (%+ld KiB)\n",
                maxPlayers, maxThreads, rssStart, rssOne, rssTwenty, rssTwenty - rssOne);
    std::fflush(stdout);
    // The media players' threads may still be winding down.
    std::_Exit(0);
}
