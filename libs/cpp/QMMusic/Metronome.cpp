#include "Metronome.h"

#include "MetronomeBeats.h"
#include "MetronomeClock.h"
#include "MetronomeControls.h"
#include "PictureAtSize.h"

#include <QMMultiMedia/SampleEngine.h>
#include <QMMultiMedia/SoundSample.h>
#include <QMWidgets/App.h>
#include <QMViewer/PictureMemoryRelease.h>

#include <QBoxLayout>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace QMMusic {

namespace {

const char* const kPicturePaths[Metronome::kFaceCount] = {
    ":/BaseEyesLeft@2x.jpg", ":/EyesRight@2x.png",   ":/Beat@2x.png",       ":/MuteEyesLeft@2x.png",
    ":/MuteEyesRight2x.png", ":/MuteBeat@2x.png",    ":/EyesClosed@2x.png", ":/EyesClosedMute@2x.png",
};

// An unaccented beat's face by [visible][audible][tick counter odd].
const Metronome::Face kPlainFaces[2][2][2] = {
    {{Metronome::EyesClosedMute, Metronome::EyesClosedMute}, {Metronome::EyesClosed, Metronome::EyesClosed}},
    {{Metronome::MuteEyesRight, Metronome::MuteEyesLeft}, {Metronome::EyesRight, Metronome::EyesLeft}},
};

// The first beat's face by [visible][audible].
const Metronome::Face kAccentFaces[2][2] = {
    {Metronome::EyesClosedMute, Metronome::EyesClosed},
    {Metronome::MuteAccent, Metronome::Accent},
};

const QString kTick = QStringLiteral("tick.wav");
const QString kBell = QStringLiteral("bell.wav");

} // namespace

Metronome::Metronome(QWidget* parent)
    : QFrame(parent)
    , m_ownClock(new MetronomeClock)
    , m_clock(m_ownClock.get())
{
    setObjectName(QStringLiteral("Metronome"));
    // Its faces are decoded whole, 2.5 MB each, before they are scaled.
    QMViewer::PictureMemoryRelease::attach(this);
    m_soundsFolder = QMWidgets::App::instance() ? QMWidgets::App::instance()->resourcesPath()
                                                : QStringLiteral("Resources/");

    m_beats = new MetronomeBeats(nullptr);
    m_controls = new MetronomeControls(nullptr);
    m_beats->slotSetBeats(m_controls->beatsCount());

    connect(m_controls, SIGNAL(beatsCountChanged(int)), m_beats, SLOT(slotSetBeats(int)));
    connect(m_controls, SIGNAL(visibleTickChanged(bool)), this, SLOT(slotVisibleTickChanged(bool)));
    connect(m_controls, SIGNAL(audibleTickChanged(bool)), this, SLOT(slotAudibleTickChanged(bool)));
    connect(m_controls, SIGNAL(intervalChanged(int)), this, SLOT(slotTickIntervalChanged(int)));
    // The bar's length reaches the beats from the frame the stream has
    // reached; the beat display follows above.
    connect(m_controls, &MetronomeControls::beatsCountChanged, this, [this] { sendSettings(false, false); });

    // One shot at a time, aimed at the next beat the device will play.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Metronome::serviceClock);

    // The stream keeps running between beats; the tick and the bell are
    // decoded before the first beat needs them.
    QMMultiMedia::SampleEngine* engine = QMMultiMedia::SampleEngine::instance();
    engine->holdOutput();
    connect(engine, &QMMultiMedia::SampleEngine::beatRendered, this, &Metronome::beatRendered);
    m_track = engine->addBeats(m_soundsFolder + kTick, m_soundsFolder + kBell);

    slotTickIntervalChanged(m_controls->tempo());

    auto* controlsColumn = new QVBoxLayout;
    controlsColumn->setContentsMargins(0, 0, 0, 0);
    controlsColumn->setSpacing(0);
    controlsColumn->addStretch(23);
    controlsColumn->addWidget(m_controls);
    controlsColumn->addStretch(1);

    auto* controlsRow = new QHBoxLayout;
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->setSpacing(0);
    controlsRow->addStretch(1);
    controlsRow->addLayout(controlsColumn);
    controlsRow->addStretch(1);

    auto* beatsRow = new QHBoxLayout;
    beatsRow->addStretch(1);
    beatsRow->addWidget(m_beats);
    beatsRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(beatsRow);
    layout->addLayout(controlsRow);
}

Metronome::~Metronome()
{
    // No beat sounds after its metronome has gone; the last one rings out.
    if (QMMultiMedia::SampleEngine* engine = QMMultiMedia::SampleEngine::existing()) {
        engine->removeBeats(m_track);
        engine->releaseOutput();
    }
}

QString Metronome::picturePath(Face face)
{
    return face == NoFace ? QString() : QString::fromLatin1(kPicturePaths[face - 1]);
}

void Metronome::setClock(MetronomeClock* clock)
{
    m_clock = clock ? clock : m_ownClock.get();
    slotTickIntervalChanged(m_bpm);
}

// ---- Steps of the bar -------------------------------------------------------

void Metronome::slotTick()
{
    step(true);
    update();
    ++m_tickCounter;
}

void Metronome::step(bool sound)
{
    m_beatCounter =
        stepFrom(m_beatCounter, m_tickCounter, m_controls->beatsCount(), m_visibleTick, m_audibleTick, sound);
}

int Metronome::stepFrom(int barCounter, qint64 tickCounter, int beats, bool visible, bool audible, bool sound)
{
    using QMMultiMedia::BeatTrack;
    // The renderer decides each beat's sound by the same rules.
    const int light = BeatTrack::lightOf(barCounter, beats);
    if (light >= 0)
        m_beats->setCurrentBeat(light);
    switch (BeatTrack::soundOf(barCounter, beats)) {
    case BeatTrack::Sound::None:
        break; // the first beat only lights beat 0
    case BeatTrack::Sound::Tick:
        showFace(kPlainFaces[visible][audible][tickCounter % 2 != 0]);
        if (audible && sound)
            emit soundRequested(kTick);
        break;
    case BeatTrack::Sound::Bell:
        showFace(kAccentFaces[visible][audible]);
        if (audible && sound)
            emit soundRequested(kBell);
        break;
    }
    return sound ? BeatTrack::counterAfter(barCounter, beats) : BeatTrack::counterAfterSwitch(barCounter, beats);
}

void Metronome::plainTick(bool sound)
{
    showFace(kPlainFaces[m_visibleTick][m_audibleTick][m_tickCounter % 2 != 0]);
    if (m_audibleTick && sound)
        emit soundRequested(kTick);
}

void Metronome::playSound(const QString& name)
{
    // Nothing is made per sound: the engine mixes it from its decoded copy
    // and forgets it when it ends or when the file is missing.
    QMMultiMedia::SampleEngine::instance()->play(m_soundsFolder + name, 100, nullptr);
}

void Metronome::showFace(Face face)
{
    m_currentFace = face;
    m_currentPicture = picture(face);
}

// ---- Switches and tempo -----------------------------------------------------

void Metronome::slotVisibleTickChanged(bool off)
{
    m_visibleTick = !off;
    m_beats->setVisible(m_visibleTick);
    step(false);
    update();
    sendSettings(false, true);
}

void Metronome::slotAudibleTickChanged(bool off)
{
    m_audibleTick = !off;
    step(false);
    update();
    sendSettings(false, true);
}

void Metronome::slotTickIntervalChanged(int bpm)
{
    // 60000 / 0 has no meaning; the metronome keeps its beat.
    if (bpm <= 0)
        return;
    m_bpm = bpm;
    sendSettings(true, false);
}

void Metronome::sendSettings(bool restart, bool switched)
{
    QMMultiMedia::BeatTrack::Change change;
    change.settings.bpm = m_bpm;
    change.settings.beatsPerBar = m_controls->beatsCount();
    change.settings.audible = m_audibleTick;
    change.settings.visible = m_visibleTick;
    change.switched = switched;
    // The next beat comes one full period after the moment of the change,
    // as the listener hears it: the frame the device plays now.
    if (restart)
        change.gridFrom = std::max<qint64>(0, m_clock->frameAt(m_clock->nowNs()));
    QMMultiMedia::SampleEngine::instance()->setBeats(m_track, change);
}

// ---- Faces ------------------------------------------------------------------

void Metronome::beatRendered(const Beat& beat)
{
    if (beat.track != m_track)
        return;
    // Shown from the timer, not here: the beats a window held up missed
    // arrive together, and only the latest is shown. A device that stopped
    // playing keeps no more than a few seconds of them waiting.
    if (m_rendered.size() >= 64)
        m_rendered.removeFirst();
    m_rendered.append(beat);
    arm(m_clock->nsAtFrame(m_rendered.first().frame), m_clock->nowNs());
}

void Metronome::serviceClock()
{
    const qint64 now = m_clock->nowNs();
    const qint64 heard = m_clock->frameAt(now);
    // Only the latest beat played is shown: a window held up over several
    // loses their faces, never their sounds.
    int played = 0;
    while (played < m_rendered.size() && m_rendered[played].frame <= heard)
        ++played;
    if (played > 0) {
        const Beat beat = m_rendered[played - 1];
        m_rendered.remove(0, played);
        m_beatCounter = stepFrom(beat.barCounter, beat.tickCounter, beat.settings.beatsPerBar,
                                 beat.settings.visible, beat.settings.audible, true);
        m_tickCounter = int(beat.tickCounter + 1);
        update();
        const qint64 rate = QMMultiMedia::SoundSample::kRate;
        emit beatShown(now - (heard - beat.frame) * 1000000000 / rate, now);
    }
    if (!m_rendered.isEmpty())
        arm(m_clock->nsAtFrame(m_rendered.first().frame), now);
}

void Metronome::arm(qint64 targetNs, qint64 nowNs)
{
    const qint64 wait = std::max<qint64>(0, targetNs - nowNs);
    // Whole milliseconds, rounded up: woken early, the beat is not yet
    // played.
    m_timer.start(int(std::min<qint64>((wait + 999999) / 1000000, 24 * 3600 * 1000)));
}

// ---- Pictures ---------------------------------------------------------------

QPixmap Metronome::picture(Face face)
{
    if (face == NoFace)
        return QPixmap();
    QPixmap& cached = m_pictures[face - 1];
    if (cached.isNull()) {
        const qreal r = QMWidgets::App::devicePixelRatio();
        const QSize target(qRound(width() * r), qRound(height() * r));
        // Read at the size drawn rather than whole, and kept here alone
        // rather than in Qt's picture cache as well, so that a closed
        // metronome holds none of its faces.
        if (!target.isEmpty())
            cached = QPixmap::fromImage(PictureAtSize::read(picturePath(face), target, Qt::KeepAspectRatio));
    }
    return cached;
}

QRect Metronome::placePicture(const QSize& widgetSize, const QSize& pictureDeviceSize, qreal ratio)
{
    const double r = ratio > 1 ? ratio : 1;
    const double w = pictureDeviceSize.width() / r;
    const double h = pictureDeviceSize.height() / r;
    return QRect(int(std::trunc((widgetSize.width() - w) / 2)), int(std::trunc((widgetSize.height() - h) / 2)),
                 int(std::trunc(w)), int(std::trunc(h)));
}

QRect Metronome::pictureRect(const QSize& pictureDeviceSize) const
{
    return placePicture(size(), pictureDeviceSize, QMWidgets::App::devicePixelRatio());
}

void Metronome::drawPicture(QPainter* painter, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    painter->drawPixmap(pictureRect(picture.size()), picture);
}

void Metronome::clearPixmapCache()
{
    for (QPixmap& p : m_pictures)
        p = QPixmap();
}

void Metronome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.setPen(Qt::NoPen);
    painter.drawRect(rect());
    drawPicture(&painter, baseEyesLeftPicture());
    drawPicture(&painter, m_currentPicture);
    if (m_preloadAfterPaint) {
        m_preloadAfterPaint = false;
        m_preloadNext = 0;
        QTimer::singleShot(0, this, &Metronome::preloadNext);
    }
}

void Metronome::resizeEvent(QResizeEvent* event)
{
    clearPixmapCache();
    QWidget::resizeEvent(event);
}

void Metronome::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The five faces a switch can call for are read ahead of their first
    // use, but after the frame this showing paints: reading and scaling
    // them took longer than building and painting the whole page.
    m_preloadAfterPaint = true;
}

void Metronome::preloadNext()
{
    static const Face preloaded[] = {MuteEyesLeft, MuteEyesRight, MuteAccent, EyesClosed, EyesClosedMute};
    const int count = int(sizeof(preloaded) / sizeof(preloaded[0]));
    if (m_preloadNext < 0 || m_preloadNext >= count)
        return;
    picture(preloaded[m_preloadNext++]);
    // One a turn, so that a click or a beat waits for one picture at most.
    if (m_preloadNext < count)
        QTimer::singleShot(0, this, &Metronome::preloadNext);
    else
        m_preloadNext = -1;
}

} // namespace QMMusic

// Compiled here rather than with the rest of the library's meta-object code,
// so that a program linking the music library without the metronome links
// none of the sample engine beneath it.
#include "moc_Metronome.cpp"
