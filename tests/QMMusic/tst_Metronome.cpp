// The metronome: what each tick shows, lights and sounds across bars and
// switches; beats mixed by the renderer at their exact frames over five
// minutes, whatever the window does (held up, it loses faces, never beats);
// faces shown as the device plays their frames; silence without leftovers
// when the sound files are missing; the face's place at every pixel ratio.

#include "AppTestMain.h"

#include <QMMultiMedia/SampleEngine.h>
#include <QMMultiMedia/SoundSample.h>
#include <QMMusic/Metronome.h>
#include <QMMusic/MetronomeBeats.h>
#include <QMMusic/MetronomeClock.h>
#include <QMMusic/MetronomeControls.h>
#include <QMMusic/MetronomeMainPage.h>
#include <QMWidgets/PromoMenuBar.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <sndfile.h>

using QMMultiMedia::SampleEngine;
using QMMusic::Metronome;
using QMMusic::MetronomeControls;

namespace {

constexpr qint64 kRate = QMMultiMedia::SoundSample::kRate;
// A frame's time, rounded up.
constexpr qint64 kFrameNs = (1000000000 + kRate - 1) / kRate;

// A clock the test moves by hand; frames follow it exactly.
class HandClock : public QMMusic::MetronomeClock
{
public:
    qint64 now = 0;
    qint64 nowNs() const override { return now; }
    qint64 frameAt(qint64 ns) const override { return (ns * kRate + 500000000) / 1000000000; }
};

// The clock of the mixed stream itself: as many nanoseconds as frames
// rendered, as when a sound device plays.
class StreamClock : public QMMusic::MetronomeClock
{
public:
    qint64 nowNs() const override { return SampleEngine::instance()->framesRendered() * 1000000000 / kRate; }
    qint64 frameAt(qint64 ns) const override { return (ns * kRate + 500000000) / 1000000000; }
};

// A device whose clock runs apart from the monotonic one: its stream's
// frames come faster (ppm above 0) than the monotonic clock says they
// should.
class DriftingStreamClock : public QMMusic::MetronomeClock
{
public:
    explicit DriftingStreamClock(int ppm)
        : m_scale(1.0 + ppm * 1e-6)
    {
    }
    qint64 nowNs() const override
    {
        return qint64(double(SampleEngine::instance()->framesRendered()) * 1e9 / (kRate * m_scale));
    }
    qint64 frameAt(qint64 ns) const override { return qint64(std::llround(double(ns) * kRate * m_scale / 1e9)); }

private:
    double m_scale;
};

// A device that holds a block: the stream is rendered that far ahead of
// what is heard, as with a sound server's buffer, so a beat's sound begins
// to be rendered before its face is due.
class BufferedStreamClock : public StreamClock
{
public:
    qint64 nowNs() const override { return StreamClock::nowNs() - 10000000; }
};

MetronomeControls* controlsOf(Metronome& m) { return m.findChild<MetronomeControls*>(); }

void chooseBeats(Metronome& m, int beats)
{
    for (QAction* a : controlsOf(m)->findChild<QPushButton*>("BeatCombo")->menu()->actions()) {
        if (a->text() == QString::number(beats))
            a->trigger();
    }
    QCOMPARE(controlsOf(m)->beatsCount(), beats);
}

void toggle(Metronome& m, const char* button) { controlsOf(m)->findChild<QPushButton*>(button)->click(); }

void tick(Metronome& m) { QVERIFY(QMetaObject::invokeMethod(&m, "slotTick")); }

// The lit beat, -1 for none.
int litBeat(Metronome& m)
{
    const QList<QLabel*> lights = m.findChildren<QLabel*>("Beat");
    int lit = -1;
    for (int i = 0; i < lights.size(); ++i) {
        if (lights[i]->isEnabled()) {
            if (lit >= 0)
                return -2; // two lit: never right
            lit = i;
        }
    }
    return lit;
}

int shownLights(Metronome& m)
{
    int n = 0;
    for (const QLabel* l : m.findChildren<QLabel*>("Beat"))
        n += l->isHidden() ? 0 : 1;
    return n;
}

struct TickView
{
    int beat;
    Metronome::Face face;
    QString sound;
    bool operator==(const TickView& o) const { return beat == o.beat && face == o.face && sound == o.sound; }
};

QString describe(const QList<TickView>& ticks)
{
    QStringList parts;
    for (const TickView& t : ticks)
        parts << QString("(%1 %2 %3)").arg(t.beat).arg(int(t.face)).arg(t.sound.isEmpty() ? "-" : t.sound);
    return parts.join(' ');
}

// Ticks n times and reads what each tick showed and sounded.
QList<TickView> run(Metronome& m, int n)
{
    QList<TickView> views;
    QSignalSpy sounds(&m, &Metronome::soundRequested);
    for (int i = 0; i < n; ++i) {
        sounds.clear();
        tick(m);
        QString sound;
        if (sounds.count() == 1)
            sound = sounds.at(0).value(0).toString();
        else if (sounds.count() > 1)
            sound = "several";
        views << TickView{litBeat(m), m.currentFace(), sound};
    }
    return views;
}

const QString T = QStringLiteral("tick.wav");
const QString B = QStringLiteral("bell.wav");

// A sound file's first channel, as the mixer's left channel carries it.
QVector<qint16> readFirstChannel(const QString& path)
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

// Beat k of a grid started at frame start.
qint64 beatFrame(qint64 start, int bpm, qint64 k)
{
    return start + std::llround(double(k) * 60.0 * kRate / bpm);
}

// What a stream of beats sounds like from the grid's start on: each beat's
// tick or bell by the bar (4 beats: the first beat only lights, then ticks
// and a bell every fourth).
std::vector<int> beatsHeard(int bpm, qint64 frames)
{
    const QVector<qint16> tick = readFirstChannel(QStringLiteral("Resources/tick.wav"));
    const QVector<qint16> bell = readFirstChannel(QStringLiteral("Resources/bell.wav"));
    std::vector<int> out(size_t(frames), 0);
    for (qint64 k = 2;; ++k) {
        const qint64 at = beatFrame(0, bpm, k);
        if (at >= frames)
            break;
        const QVector<qint16>& sound = (k - 1) % 4 == 0 ? bell : tick;
        for (int i = 0; i < sound.size() && at + i < frames; ++i)
            out[size_t(at + i)] += sound[i];
    }
    return out;
}

// A second of the stream: the last bell of an earlier metronome (0.9 s) has
// rung out, and this one's first beat at its first tempo (1.58 s after it
// was made) has not come, so its bar starts afresh at the next tempo.
void settle(Metronome& m)
{
    SampleEngine::instance()->renderManually(100);
    QTest::qWait(20);
    m.serviceClock();
}

void putSounds(bool present)
{
    QDir().mkpath("Resources");
    for (const char* name : {"tick.wav", "bell.wav"}) {
        const QString target = QString("Resources/") + name;
        if (present && QFile::exists(target))
            continue; // a copied file is a new file: decoded again
        QFile::remove(target);
        if (present)
            QVERIFY(QFile::copy(QStringLiteral(STRUMVALE_RESOURCES_DIR "/") + name, target));
    }
}

} // namespace

Q_DECLARE_METATYPE(TickView)

class tst_Metronome : public QObject
{
    Q_OBJECT

    HandClock m_clock;

private slots:
    void initTestCase()
    {
        // Nothing here may reach a sound device; the stream is rendered by
        // the tests themselves.
        SampleEngine::setOutput(SampleEngine::Output::Manual);
        QCOMPARE(QDir::currentPath(), QString::fromLocal8Bit(qgetenv("STRUMVALE_TEST_WORKDIR")));
    }

    void picturesAndFaces()
    {
        QCOMPARE(Metronome::picturePath(Metronome::EyesLeft), QString(":/BaseEyesLeft@2x.jpg"));
        QCOMPARE(Metronome::picturePath(Metronome::EyesRight), QString(":/EyesRight@2x.png"));
        QCOMPARE(Metronome::picturePath(Metronome::Accent), QString(":/Beat@2x.png"));
        QCOMPARE(Metronome::picturePath(Metronome::MuteEyesLeft), QString(":/MuteEyesLeft@2x.png"));
        QCOMPARE(Metronome::picturePath(Metronome::MuteEyesRight), QString(":/MuteEyesRight2x.png"));
        QCOMPARE(Metronome::picturePath(Metronome::MuteAccent), QString(":/MuteBeat@2x.png"));
        QCOMPARE(Metronome::picturePath(Metronome::EyesClosed), QString(":/EyesClosed@2x.png"));
        QCOMPARE(Metronome::picturePath(Metronome::EyesClosedMute), QString(":/EyesClosedMute@2x.png"));
        QVERIFY(Metronome::picturePath(Metronome::NoFace).isEmpty());
        Metronome m(nullptr);
        QCOMPARE(m.objectName(), QString("Metronome"));
        QCOMPARE(m.currentFace(), Metronome::NoFace);
        QCOMPARE(shownLights(m), 4);
    }

    void facePicturesInRegister()
    {
        QImage base(Metronome::picturePath(Metronome::EyesLeft));
        QVERIFY(!base.isNull());
        QVERIFY(!base.hasAlphaChannel()); // a JPEG
        QCOMPARE(base.size(), QSize(800, 800));
        QList<QImage> overlays;
        for (Metronome::Face f : {Metronome::EyesRight, Metronome::Accent, Metronome::MuteEyesLeft,
                                  Metronome::MuteEyesRight, Metronome::MuteAccent, Metronome::EyesClosed,
                                  Metronome::EyesClosedMute}) {
            const QImage overlay = QImage(Metronome::picturePath(f)).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!overlay.isNull(), qPrintable(Metronome::picturePath(f)));
            QCOMPARE(overlay.size(), base.size());
            // Transparent where the face does not change, so the base shows
            // through in register.
            QCOMPARE(qAlpha(overlay.pixel(5, 5)), 0);
            QCOMPARE(qAlpha(overlay.pixel(400, 700)), 0);
            for (const QImage& other : qAsConst(overlays))
                QVERIFY2(other != overlay, qPrintable(Metronome::picturePath(f)));
            overlays << overlay;
        }
    }

    // Every face is read at the size it is drawn, fitted into the widget,
    // and read again at the new size after a resize.
    void facesReadAtTheWidgetsSize()
    {
        Metronome m(nullptr);
        m.setClock(&m_clock);
        const qreal r = QMWidgets::App::devicePixelRatio();
        for (const QSize& size : {QSize(400, 300), QSize(500, 640)}) {
            m.resize(size);
            m.show();
            QVERIFY(QTest::qWaitForWindowExposed(&m));
            const int side = qRound(qMin(size.width(), size.height()) * r);
            const QImage reference = QImage(Metronome::picturePath(Metronome::MuteAccent))
                                         .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                         .convertToFormat(QImage::Format_ARGB32);
            for (const QPixmap& face : {m.baseEyesLeftPicture(), m.eyesRightPicture(), m.beatPicture(),
                                        m.muteEyesLeftPicture(), m.muteEyesRightPicture(), m.muteBeatPicture(),
                                        m.eyesClosedPicture(), m.eyesClosedMutePicture()})
                QCOMPARE(face.size(), QSize(side, side));
            // The same picture as the whole file scaled smoothly.
            const QImage read = m.muteBeatPicture().toImage().convertToFormat(QImage::Format_ARGB32);
            qint64 difference = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const QRgb a = read.pixel(x, y), b = reference.pixel(x, y);
                    difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                                  + std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
                }
            const double mean = double(difference) / (4.0 * side * side);
            QVERIFY2(mean < 1, qPrintable(QString::number(mean)));
        }
    }

    void drawsTheFaceOfTheTick()
    {
        Metronome m(nullptr);
        m.setClock(&m_clock);
        m.resize(400, 300);
        m.show();
        run(m, 5); // the accent
        const QImage shot = m.grab().toImage();
        const QRect face = m.pictureRect(QSize(300, 300) * QMWidgets::App::devicePixelRatio());
        QCOMPARE(face.topLeft(), QPoint(50, 0));
        // Black beside the face, the face's cream panel in its middle.
        QCOMPARE(QColor(shot.pixel(10, 150)), QColor(Qt::black));
        const QColor middle = shot.pixel(200, 190);
        QVERIFY2(middle.lightness() > 150, qPrintable(middle.name()));
        // A resize rescales the base at once.
        m.resize(600, 600);
        const QImage bigger = m.grab().toImage();
        QVERIFY(QColor(bigger.pixel(300, 300)).lightness() > 150);
    }

    void mainPage()
    {
        QMMusic::MetronomeMainPage page(nullptr);
        QCOMPARE(page.objectName(), QString("MetronomeMainPage"));
        QCOMPARE(page.minimumSize(), QSize(200, 200));
        QVERIFY(page.promoMenuBar());
        QCOMPARE(page.promoMenuBar()->parentWidget(), &page);
        page.show();
        const QWidget* rate = page.promoMenuBar()->findChild<QWidget*>("RateButton");
        QVERIFY(!rate || rate->isHidden());
        // The bar above the metronome.
        const Metronome* m = page.findChild<Metronome*>();
        QVERIFY(m);
        QVERIFY(page.promoMenuBar()->geometry().bottom() < m->geometry().top());
    }

    void fourBeatsEightTicks()
    {
        Metronome m(nullptr);
        m.setClock(&m_clock);
        const QList<TickView> expected{
            {0, Metronome::NoFace, ""},        {1, Metronome::EyesLeft, T}, {2, Metronome::EyesRight, T},
            {3, Metronome::EyesLeft, T},       {0, Metronome::Accent, B},   {1, Metronome::EyesLeft, T},
            {2, Metronome::EyesRight, T},      {3, Metronome::EyesLeft, T},
        };
        const QList<TickView> got = run(m, 8);
        QVERIFY2(got == expected, qPrintable(describe(got)));
    }

    void threeBeatsEyesAlternateAcrossBars()
    {
        Metronome m(nullptr);
        m.setClock(&m_clock);
        chooseBeats(m, 3);
        QCOMPARE(shownLights(m), 3);
        // Plain ticks alternate through the accents, so the order of the
        // eyes after an accent changes from bar to bar.
        const QList<TickView> expected{
            {0, Metronome::NoFace, ""},    {1, Metronome::EyesLeft, T}, {2, Metronome::EyesRight, T},
            {0, Metronome::Accent, B},     {1, Metronome::EyesRight, T}, {2, Metronome::EyesLeft, T},
            {0, Metronome::Accent, B},     {1, Metronome::EyesLeft, T}, {2, Metronome::EyesRight, T},
        };
        const QList<TickView> got = run(m, 9);
        QVERIFY2(got == expected, qPrintable(describe(got)));
    }

    void noBeatsPerBar()
    {
        Metronome m(nullptr);
        m.setClock(&m_clock);
        chooseBeats(m, 0);
        QCOMPARE(shownLights(m), 0);
        const QList<TickView> got = run(m, 5);
        const QList<TickView> expected{
            {-1, Metronome::EyesRight, T}, {-1, Metronome::EyesLeft, T}, {-1, Metronome::EyesRight, T},
            {-1, Metronome::EyesLeft, T},  {-1, Metronome::EyesRight, T},
        };
        QVERIFY2(got == expected, qPrintable(describe(got)));
    }

    void soundOffInTheMiddleOfABar()
    {
        Metronome m(nullptr);
        m.setClock(&m_clock);
        run(m, 3); // beat 2 played, eyes right
        QSignalSpy sounds(&m, &Metronome::soundRequested);
        toggle(m, "AudiableTickButton");
        // At once: the muted face the next plain tick would take, and the
        // beat the next tick plays, without a sound or a step of the bar.
        QCOMPARE(m.currentFace(), Metronome::MuteEyesLeft);
        QCOMPARE(litBeat(m), 3);
        QVERIFY(sounds.isEmpty());
        const QList<TickView> got = run(m, 3);
        const QList<TickView> expected{
            {3, Metronome::MuteEyesLeft, ""}, {0, Metronome::MuteAccent, ""}, {1, Metronome::MuteEyesLeft, ""}};
        QVERIFY2(got == expected, qPrintable(describe(got)));
        toggle(m, "AudiableTickButton");
        QCOMPARE(m.currentFace(), Metronome::EyesRight);
        QVERIFY(sounds.isEmpty());
        const TickView next = run(m, 1).value(0);
        QVERIFY2(next == (TickView{2, Metronome::EyesRight, T}), qPrintable(describe({next})));
    }

    void switchAtTheEndOfABarLosesItsAccent()
    {
        Metronome m(nullptr);
        m.setClock(&m_clock);
        m.show();
        run(m, 4); // the bar's last plain tick: the counter stands at 4
        QSignalSpy sounds(&m, &Metronome::soundRequested);
        toggle(m, "VisibleTickButton");
        QCOMPARE(m.currentFace(), Metronome::EyesClosed);
        QCOMPARE(litBeat(m), 0);
        QVERIFY(sounds.isEmpty());
        QVERIFY(m.findChild<QMMusic::MetronomeBeats*>()->isHidden());
        // The counter went back to 0: the next tick only lights beat 0,
        // and that bar's bell never sounds.
        const QList<TickView> got = run(m, 3);
        const QList<TickView> expected{
            {0, Metronome::EyesClosed, ""}, {1, Metronome::EyesClosed, T}, {2, Metronome::EyesClosed, T}};
        QVERIFY2(got == expected, qPrintable(describe(got)));
        toggle(m, "VisibleTickButton");
        QVERIFY(!m.findChild<QMMusic::MetronomeBeats*>()->isHidden());
    }

    void beatLightsFollowEveryBarLength_data()
    {
        QTest::addColumn<int>("beats");
        for (int b : {2, 7, 12})
            QTest::addRow("%d", b) << b;
    }

    void beatLightsFollowEveryBarLength()
    {
        QFETCH(int, beats);
        Metronome m(nullptr);
        m.setClock(&m_clock);
        chooseBeats(m, beats);
        QList<int> lit;
        for (const TickView& v : run(m, 2 * beats + 1))
            lit << v.beat;
        QList<int> expected;
        for (int i = 0; i < 2 * beats + 1; ++i)
            expected << i % beats;
        QCOMPARE(lit, expected);
    }

    void period_data()
    {
        QTest::addColumn<int>("bpm");
        QTest::addColumn<double>("periodMs");
        QTest::newRow("38") << 38 << 60000.0 / 38; // 1578.947...
        QTest::newRow("120") << 120 << 500.0;
        QTest::newRow("208") << 208 << 60000.0 / 208; // 288.4615...
    }

    void period()
    {
        QFETCH(int, bpm);
        QFETCH(double, periodMs);
        Metronome m(nullptr);
        m.setClock(&m_clock);
        QCOMPARE(m.beatPeriodMs(), 60000.0 / 38);
        controlsOf(m)->setTempo(bpm);
        QCOMPARE(m.beatPeriodMs(), periodMs);
        // Not truncated to whole milliseconds.
        QVERIFY(bpm == 120 || std::fabs(m.beatPeriodMs() - std::floor(m.beatPeriodMs())) > 0.4);
        // Tempo 0 and below are ignored: the period stays.
        controlsOf(m)->setTempo(0);
        controlsOf(m)->setTempo(-5);
        QCOMPARE(m.beatPeriodMs(), periodMs);
    }

    // Each face shows when the device plays its beat's frame (the device
    // here holds 10 ms of the stream), on the grid within a frame.
    void facesFollowThePlayedFrames()
    {
        putSounds(true);
        SampleEngine* engine = SampleEngine::instance();
        BufferedStreamClock clock;
        Metronome m(nullptr);
        m.setClock(&clock);
        QTRY_VERIFY(engine->cachedCount() >= 2);
        settle(m);
        const qint64 start = engine->framesRendered() - kRate / 100; // heard as the tempo changes
        controlsOf(m)->setTempo(208);
        QList<QPair<qint64, qint64>> shown;
        connect(&m, &Metronome::beatShown, [&](qint64 due, qint64 at) { shown.append({due, at}); });
        for (int b = 0; b < 300; ++b) { // 3 s
            QCoreApplication::processEvents();
            m.serviceClock();
            engine->renderManually(1);
        }
        QCOMPARE(shown.size(), 10); // 3 s / 288.46 ms, less the 10 ms held
        // The clock reads 10 ms behind the frames rendered: frame f is
        // heard at f / rate by it.
        const auto nsOf = [](qint64 frame) { return frame * 1000000000 / kRate; };
        for (int i = 0; i < shown.size(); ++i) {
            const qint64 due = nsOf(beatFrame(start, 208, i + 1));
            QVERIFY2(std::llabs(shown[i].first - due) <= kFrameNs,
                     qPrintable(QString("beat %1 due at %2, not %3").arg(i + 1).arg(shown[i].first).arg(due)));
            // Within the block (10 ms) in which the device reached it.
            QVERIFY(shown[i].second >= shown[i].first && shown[i].second <= shown[i].first + 10000000 + kFrameNs);
        }
        engine->renderManually(200);
    }

    // A window held up for seconds costs the faces of the beats it missed,
    // never a beat: the renderer mixes every one on its frame, and the face
    // then shows the latest beat played.
    void windowHeldUpLosesFacesNotBeats()
    {
        putSounds(true);
        SampleEngine* engine = SampleEngine::instance();
        StreamClock clock;
        Metronome m(nullptr);
        m.setClock(&clock);
        QTRY_VERIFY(engine->cachedCount() >= 2);
        settle(m);
        controlsOf(m)->setTempo(208);
        int shown = 0;
        connect(&m, &Metronome::beatShown, [&] { ++shown; });
        std::vector<int> left;
        const auto render = [&](int blocks, bool windowRuns) {
            for (int b = 0; b < blocks; ++b) {
                // The window's turn: the beats rendered are told, the faces
                // played are shown.
                if (windowRuns) {
                    QCoreApplication::processEvents();
                    m.serviceClock();
                }
                const QVector<qint16> block = engine->renderManually(1);
                for (int i = 0; i < block.size(); i += 2)
                    left.push_back(block[i]);
            }
        };
        render(300, true);
        const int before = shown;
        QCOMPARE(before, 10);
        // 2 s without a turn of the event loop: seven beats, the last one
        // (beat 17, the first of a bar) at 4.90 s.
        render(200, false);
        QCOMPARE(shown, before);
        QCoreApplication::processEvents();
        m.serviceClock();
        QCOMPARE(shown, before + 1);
        QCOMPARE(m.currentFace(), Metronome::Accent);
        QCOMPARE(litBeat(m), 0);
        render(150, true);
        QCOMPARE(shown, before + 1 + 5);
        // Every beat in the stream, on its frame, tick or bell by the bar.
        const std::vector<int> expected = beatsHeard(208, qint64(left.size()));
        for (size_t f = 0; f < left.size(); ++f) {
            if (std::abs(left[f] - std::clamp(expected[f], -32767, 32767)) > 1)
                QFAIL(qPrintable(QString("frame %1 (beat %2): %3 against %4")
                                     .arg(f)
                                     .arg(double(f) * 208 / (60.0 * kRate), 0, 'f', 2)
                                     .arg(left[f])
                                     .arg(expected[f])));
        }
        QVERIFY(std::any_of(left.begin(), left.end(), [](int v) { return v != 0; }));
        engine->renderManually(200);
    }

    void tempoChangeRestartsTheGrid()
    {
        putSounds(true);
        SampleEngine* engine = SampleEngine::instance();
        StreamClock clock;
        Metronome m(nullptr);
        m.setClock(&clock);
        QTRY_VERIFY(engine->cachedCount() >= 2);
        settle(m);
        chooseBeats(m, 0);
        const qint64 start = engine->framesRendered();
        controlsOf(m)->setTempo(120);
        const qint64 t0 = start * 1000000000 / kRate;
        QList<qint64> shown;
        connect(&m, &Metronome::beatShown, [&](qint64 d, qint64) { shown.append(d - t0); });
        std::vector<int> left;
        for (int b = 0; b < 300; ++b) { // 3 s
            QCoreApplication::processEvents();
            m.serviceClock();
            // Beat 3 (at 1.5 s) is a block from its frame: a new tempo
            // changes it, and the next beat comes one full period after.
            if (b == 148)
                controlsOf(m)->setTempo(60);
            const QVector<qint16> block = engine->renderManually(1);
            for (int i = 0; i < block.size(); i += 2)
                left.push_back(block[i]);
        }
        const auto near = [](const QList<qint64>& got, const QList<qint64>& expected) {
            if (got.size() != expected.size())
                return false;
            for (int i = 0; i < got.size(); ++i) {
                if (std::llabs(got[i] - expected[i]) > kFrameNs)
                    return false;
            }
            return true;
        };
        QVERIFY2(near(shown, {500000000, 1000000000, 2480000000}), qPrintable(QString::number(shown.size())));
        // Nothing sounds between the beat at 1 s (its tick long over) and
        // the one at 2.48 s.
        const auto quiet = [&](qint64 from, qint64 to) {
            return std::all_of(left.begin() + from, left.begin() + to, [](int v) { return v == 0; });
        };
        QVERIFY(quiet(kRate * 3 / 2 - 100, kRate * 248 / 100));
        QVERIFY(!quiet(kRate * 248 / 100, kRate * 248 / 100 + 100));
        engine->renderManually(200);
    }

    void tempoChangeAsABeatBeginsToSound()
    {
        // A tempo change just after a beat's first frames went to the
        // device: the beat is heard whole, as every other beat is, rather
        // than cut off after its first block, and its face is shown when
        // the device plays it.
        putSounds(true);
        SampleEngine* engine = SampleEngine::instance();
        BufferedStreamClock clock;
        Metronome m(nullptr);
        m.setClock(&clock);
        chooseBeats(m, 0);
        QTRY_VERIFY(engine->cachedCount() >= 2);
        settle(m);
        QCOMPARE(engine->soundCount(), 0);
        controlsOf(m)->setTempo(120);
        int shown = 0;
        connect(&m, &Metronome::beatShown, [&] { ++shown; });
        std::vector<qint16> left;
        long onset = -1;
        int changedAt = -1, shownThen = 0;
        for (int b = 0; b < 300; ++b) { // 3 s
            QCoreApplication::processEvents();
            m.serviceClock();
            // Shown as the device plays it: the stream is held 10 ms.
            if (changedAt >= 0 && b == changedAt + 2)
                QCOMPARE(shown, shownThen + 1);
            const QVector<qint16> block = engine->renderManually(1);
            for (int i = 0; i < block.size(); i += 2)
                left.push_back(block[i]);
            if (onset < 0 && std::any_of(block.begin(), block.end(), [](qint16 v) { return v != 0; })) {
                onset = long(std::find_if(left.begin(), left.end(), [](qint16 v) { return v != 0; }) - left.begin());
                shownThen = shown;
                changedAt = b;
                controlsOf(m)->setTempo(60);
            }
        }
        QVERIFY(onset >= 0);
        // The next tick, a second later, is the yardstick.
        const long tickFrames = 2000;
        const auto next = std::find_if(left.begin() + onset + 20000, left.end(), [](qint16 v) { return v != 0; });
        QVERIFY(next != left.end());
        const long again = long(next - left.begin());
        QVERIFY(again + tickFrames <= long(left.size()));
        QVERIFY(std::any_of(left.begin() + onset + 1000, left.begin() + onset + tickFrames,
                            [](qint16 v) { return v != 0; }));
        QVERIFY(std::equal(left.begin() + onset, left.begin() + onset + tickFrames, left.begin() + again));
        // Nothing of this metronome sounds on into the next test.
        engine->renderManually(200);
    }

    void pictureRect_data()
    {
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("expected");
        // A square face fitted to a 400 x 300 widget sits in the middle at
        // every ratio.
        QTest::newRow("ratio 1") << QSize(400, 300) << QSize(300, 300) << 1.0 << QRect(50, 0, 300, 300);
        QTest::newRow("ratio 2") << QSize(400, 300) << QSize(600, 600) << 2.0 << QRect(50, 0, 300, 300);
        QTest::newRow("tall, ratio 1") << QSize(300, 401) << QSize(300, 300) << 1.0 << QRect(0, 50, 300, 300);
        QTest::newRow("tall, ratio 2") << QSize(300, 401) << QSize(600, 600) << 2.0 << QRect(0, 50, 300, 300);
        QTest::newRow("ratio 1.5") << QSize(400, 300) << QSize(450, 450) << 1.5 << QRect(50, 0, 300, 300);
        // Below 1 counts as 1.
        QTest::newRow("ratio 0.5") << QSize(400, 300) << QSize(300, 300) << 0.5 << QRect(50, 0, 300, 300);
    }

    void pictureRect()
    {
        QFETCH(QSize, widget);
        QFETCH(QSize, picture);
        QFETCH(qreal, ratio);
        QFETCH(QRect, expected);
        QCOMPARE(Metronome::placePicture(widget, picture, ratio), expected);
        if (ratio == QMWidgets::App::devicePixelRatio()) {
            Metronome m(nullptr);
            m.setClock(&m_clock);
            m.resize(widget);
            QCOMPARE(m.pictureRect(picture), expected);
        }
    }

    void missingSoundsLeaveNothingBehind()
    {
        putSounds(false);
        StreamClock clock;
        Metronome m(nullptr);
        m.setClock(&clock);
        controlsOf(m)->setTempo(208);
        const int objects = m.findChildren<QObject*>().size();
        SampleEngine* engine = SampleEngine::instance();
        QSignalSpy sounds(&m, &Metronome::soundRequested);
        QVector<qint16> all;
        for (int block = 0; block < 1000; ++block) { // 10 s
            QCoreApplication::processEvents();
            m.serviceClock();
            all += engine->renderManually(1);
        }
        QCoreApplication::processEvents();
        QVERIFY(sounds.count() > 30); // asked for, and the face ticked
        QVERIFY(std::all_of(all.begin(), all.end(), [](qint16 v) { return v == 0; }));
        QCOMPARE(engine->soundCount(), 0);
        QCOMPARE(engine->waitingCount(), 0);
        QCOMPARE(m.findChildren<QObject*>().size(), objects);
    }

    void fiveMinutesAt208_data()
    {
        QTest::addColumn<int>("beats");
        QTest::addColumn<bool>("soundOff");
        QTest::addColumn<int>("ppm"); // the device's clock against the monotonic one
        QTest::newRow("4 beats") << 4 << false << 0;
        QTest::newRow("no accent") << 0 << false << 0;
        QTest::newRow("sound off") << 4 << true << 0;
        // Faces timed by the monotonic clock would fall 0.3 s behind the
        // sounds (or run ahead of them) in five minutes.
        QTest::newRow("device 0.1 % fast") << 4 << false << 1000;
        QTest::newRow("device 0.1 % slow") << 4 << false << -1000;
    }

    void fiveMinutesAt208()
    {
        QFETCH(int, beats);
        QFETCH(bool, soundOff);
        QFETCH(int, ppm);
        const int chosenBeats = beats;
        putSounds(true);
        SampleEngine* engine = SampleEngine::instance();
        StreamClock plain;
        DriftingStreamClock drifting(ppm);
        Metronome m(nullptr);
        m.setClock(ppm == 0 ? static_cast<QMMusic::MetronomeClock*>(&plain) : &drifting);
        chooseBeats(m, chosenBeats);
        if (soundOff)
            toggle(m, "AudiableTickButton");
        QTRY_VERIFY(engine->cachedCount() >= 2); // both decoded ahead
        settle(m);
        QCOMPARE(engine->soundCount(), 0);
        const qint64 start = engine->framesRendered();
        controlsOf(m)->setTempo(208);

        QStringList requested;
        connect(&m, &Metronome::soundRequested, [&](const QString& name) { requested << name; });
        QVector<qint64> told; // frames, as the renderer told them
        connect(engine, &SampleEngine::beatRendered, &m,
                [&](const QMMultiMedia::BeatTrack::Beat& beat) { told << beat.frame; });
        QList<QPair<qint64, qint64>> faces;
        connect(&m, &Metronome::beatShown, [&](qint64 due, qint64 at) { faces.append({due, at}); });

        const int blocks = 5 * 60 * 100;
        std::vector<qint16> left;
        left.reserve(size_t(blocks) * 441);
        for (int b = 0; b < blocks; ++b) {
            QCoreApplication::processEvents();
            m.serviceClock();
            const QVector<qint16> block = engine->renderManually(1);
            for (int i = 0; i < block.size(); i += 2)
                left.push_back(block[i]);
        }
        QCoreApplication::processEvents();

        // Beat k at frame round(k * 2646000 / 208) from the frame heard at
        // the tempo change (a device's clock running apart from the
        // monotonic one may round that by a frame); none lost.
        QVERIFY2(told.size() >= 1037, qPrintable(QString::number(told.size())));
        const qint64 origin = ppm == 0 ? start : told[0] - beatFrame(0, 208, 1);
        QVERIFY(std::llabs(origin - start) <= 1);
        for (int i = 0; i < told.size(); ++i)
            QVERIFY2(told[i] == beatFrame(origin, 208, i + 1),
                     qPrintable(QString("beat %1: %2 not %3").arg(i + 1).arg(told[i]).arg(beatFrame(origin, 208, i + 1))));
        // Every face shown as the device played its beat, within the block
        // that reached it; the last beat may not have been played yet.
        QVERIFY(faces.size() >= told.size() - 1 && faces.size() <= told.size());
        for (const auto& face : qAsConst(faces))
            QVERIFY(face.second >= face.first && face.second - face.first <= 10000000 + kFrameNs);

        if (soundOff) {
            QVERIFY(requested.isEmpty());
            QVERIFY(std::all_of(left.begin(), left.end(), [](qint16 v) { return v == 0; }));
            return;
        }
        // With accents the first beat only lights its light, so sounds
        // begin with beat 2.
        const int firstSounding = chosenBeats == 0 ? 1 : 2;
        QCOMPARE(requested.size(), faces.size() - (firstSounding - 1));
        for (int i = 0; i < requested.size(); ++i) {
            const qint64 k = i + firstSounding;
            const bool accent = chosenBeats > 0 && (k - 1) % chosenBeats == 0;
            QCOMPARE(requested[i], accent ? B : T);
        }
        if (chosenBeats == 0) {
            // In the stream itself: silence up to each tick, sound from it.
            for (qint64 f : told) {
                const size_t at = size_t(f - start);
                if (at + 4 >= left.size())
                    continue;
                QVERIFY(at >= 100);
                QVERIFY(std::all_of(left.begin() + long(at) - 100, left.begin() + long(at),
                                    [](qint16 v) { return v == 0; }));
                QVERIFY(std::any_of(left.begin() + long(at), left.begin() + long(at) + 4,
                                    [](qint16 v) { return v != 0; }));
            }
        }
        engine->renderManually(200);
    }
};

STRUMVALE_APP_TEST_MAIN(tst_Metronome)
#include "tst_Metronome.moc"
