// The metronome at 208 beats a minute in real time, as a user hears and sees
// it: for every beat, the monotonic time its face changed and the frame at
// which its sound began in the mixed stream. Reports the faces' drift (the
// error against the ideal grid, fitted over the run) and jitter, whether
// every sound began on its exact frame, and whether a sound device played.
//
// Usage (in a folder holding Resources/tick.wav and bell.wav):
//   bench_Metronome [seconds]        default 300 (1040 beats)
// A busy machine is part of the point: run it beside a build for the worst
// case.

#include <QMMultiMedia/SampleEngine.h>
#include <QMMultiMedia/SoundSample.h>
#include <QMMusic/Metronome.h>
#include <QMMusic/MetronomeControls.h>
#include <QMWidgets/App.h>

#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Face
{
    qint64 due;
    qint64 shown;
};

} // namespace

int main(int argc, char** argv)
{
    QMWidgets::App app(argc, argv, "Halvory", "StrumvaleBench");
    const int seconds = argc > 1 ? std::max(5, atoi(argv[1])) : 300;
    if (!QFile::exists("Resources/tick.wav") || !QFile::exists("Resources/bell.wav"))
        std::fprintf(stderr, "note: no Resources/tick.wav or bell.wav here: the stream stays silent\n");

    QMMultiMedia::SampleEngine* engine = QMMultiMedia::SampleEngine::instance();
    bool device = false;
    QObject::connect(engine, &QMMultiMedia::SampleEngine::outputOpened, [&](bool d) { device = d; });

    QMMusic::Metronome metronome(nullptr);
    metronome.resize(480, 640);
    metronome.show();
    std::vector<Face> faces;
    std::vector<qint64> onsets;
    QObject::connect(&metronome, &QMMusic::Metronome::beatShown,
                     [&](qint64 due, qint64 shown) { faces.push_back({due, shown}); });
    QObject::connect(engine, &QMMultiMedia::SampleEngine::soundStarted,
                     [&](quint64, qint64 frame, qint64) { onsets.push_back(frame); });

    // Let the output open and the sounds decode, then start the tempo: the
    // grid begins there.
    QTimer::singleShot(1000, [&] {
        faces.clear();
        onsets.clear();
        metronome.findChild<QMMusic::MetronomeControls*>()->setTempo(208);
    });
    QTimer::singleShot(1000 + seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();

    const double periodNs = 60e9 / 208;
    const size_t n = faces.size();
    if (n < 3) {
        std::printf("too few beats: %zu\n", n);
        return 1;
    }
    // Error of each face against its due time on the ideal grid (the due
    // times are t0 + k * period, checked here too).
    const qint64 t0 = faces[0].due - qint64(std::llround(periodNs));
    std::vector<double> k(n), err(n);
    qint64 gridMismatch = 0;
    for (size_t i = 0; i < n; ++i) {
        const double beats = std::round((faces[i].due - t0) / periodNs);
        k[i] = beats;
        gridMismatch = std::max<qint64>(gridMismatch, std::llabs(faces[i].due - t0 - qint64(std::llround(beats * periodNs))));
        err[i] = (faces[i].shown - (t0 + beats * periodNs)) / 1e6; // ms
    }
    double mk = 0, me = 0;
    for (size_t i = 0; i < n; ++i) {
        mk += k[i];
        me += err[i];
    }
    mk /= n;
    me /= n;
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (k[i] - mk) * (err[i] - me);
        sxx += (k[i] - mk) * (k[i] - mk);
    }
    const double slope = sxx > 0 ? sxy / sxx : 0; // ms per beat
    const double drift = slope * (k.back() - k.front());
    std::vector<double> jitter(n);
    for (size_t i = 0; i < n; ++i)
        jitter[i] = std::fabs(err[i] - me);
    std::vector<double> sorted = jitter;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted[size_t(0.99 * double(n - 1))];

    // Sounds: every onset on round(k * 2646000 / 208) frames from the first.
    size_t exact = 0;
    qint64 worst = 0;
    if (!onsets.empty()) {
        const qint64 rate = QMMultiMedia::SoundSample::kRate;
        const auto offset = [rate](qint64 beats) { return (beats * 2 * 60 * rate + 208) / (2 * 208); };
        // The first sound is beat 2 (beat 1 only lights its light); each
        // onset's beat follows from its distance to the first.
        for (size_t i = 0; i < onsets.size(); ++i) {
            const qint64 beats = qint64(std::llround((onsets[i] - onsets[0]) / (60.0 * rate / 208)));
            const qint64 off = onsets[i] - onsets[0] - (offset(beats + 2) - offset(2));
            if (off == 0)
                ++exact;
            worst = std::max<qint64>(worst, std::llabs(off));
        }
    }

    std::printf("sound device: %s\n", device ? "yes" : "no (silent output at real-time pace)");
    std::printf("beats shown: %zu over %d s at 208 bpm (period %.4f ms)\n", n, seconds, periodNs / 1e6);
    std::printf("due times off the grid: %lld ns at most\n", static_cast<long long>(gridMismatch));
    std::printf("face: mean error %.3f ms, drift over the run %.4f ms, jitter max %.3f ms, p99 %.3f ms\n", me, drift,
                sorted.back(), p99);
    std::printf("sounds: %zu onsets, %zu on their exact grid frame, worst %lld frames\n", onsets.size(),
                exact, static_cast<long long>(worst));
    return 0;
}
