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

    // One shot at a time, aimed at the next thing due; a repeating timer
    // would drift.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Metronome::serviceClock);

    // The stream keeps running between beats, and both sounds are decoded
    // before the first beat needs them.
    QMMultiMedia::SampleEngine* engine = QMMultiMedia::SampleEngine::instance();
    engine->holdOutput();
    // A beat whose sound could not be given its frame is not shown either:
    // the face never ticks in silence.
    connect(engine, &QMMultiMedia::SampleEngine::soundLeftOut, this, [this](quint64 id) {
        if (m_prepared.active && m_prepared.sounds.contains(id)) {
            qWarning("Metronome: a beat came too late for its frame and is left out");
            m_tickCounter = m_prepared.tickCounterBefore;
            m_beatCounter = m_prepared.beatCounterBefore;
            m_prepared = Prepared();
        }
    });
    engine->warmUp({m_soundsFolder + kTick, m_soundsFolder + kBell});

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
    // A beat placed ahead does not sound after its metronome has gone.
    cancelPrepared();
    if (QMMultiMedia::SampleEngine* engine = QMMultiMedia::SampleEngine::existing())
        engine->releaseOutput();
}

QString Metronome::picturePath(Face face)
{
    return face == NoFace ? QString() : QString::fromLatin1(kPicturePaths[face - 1]);
}

void Metronome::setClock(MetronomeClock* clock)
{
    m_clock = clock ? clock : m_ownClock.get();
    slotTickIntervalChanged(m_grid.bpm());
}

// ---- Steps of the bar -------------------------------------------------------

void Metronome::slotTick()
{
    step(true);
    if (!m_deferring)
        update();
    ++m_tickCounter;
}

void Metronome::step(bool sound)
{
    const int beats = m_controls->beatsCount();
    if (beats == 0) {
        plainTick(sound);
        return;
    }
    if (m_beatCounter < beats) {
        showBeat(m_beatCounter);
        if (m_beatCounter != 0)
            plainTick(sound);
        if (sound)
            ++m_beatCounter;
        return;
    }
    // The bar is complete: its first beat.
    m_beatCounter = 0;
    showFace(kAccentFaces[m_visibleTick][m_audibleTick]);
    if (m_audibleTick && sound)
        playSound(kBell);
    showBeat(0);
    if (sound)
        ++m_beatCounter;
}

void Metronome::plainTick(bool sound)
{
    showFace(kPlainFaces[m_visibleTick][m_audibleTick][m_tickCounter % 2 != 0]);
    if (m_audibleTick && sound)
        playSound(kTick);
}

void Metronome::playSound(const QString& name)
{
    emit soundRequested(name);
    // Nothing is made per sound: the engine mixes it from its decoded copy
    // and forgets it when it ends or when the file is missing.
    const quint64 id = QMMultiMedia::SampleEngine::instance()->play(m_soundsFolder + name, 100, nullptr, 0,
                                                                    m_soundFrame);
    if (m_deferring)
        m_prepared.sounds.append(id);
}

void Metronome::showFace(Face face)
{
    if (m_deferring) {
        m_prepared.face = face;
        return;
    }
    m_currentFace = face;
    m_currentPicture = picture(face);
}

void Metronome::showBeat(int beat)
{
    if (m_deferring)
        m_prepared.beat = beat;
    else
        m_beats->setCurrentBeat(beat);
}

// ---- Switches and tempo -----------------------------------------------------

void Metronome::slotVisibleTickChanged(bool off)
{
    flushPrepared();
    m_visibleTick = !off;
    m_beats->setVisible(m_visibleTick);
    step(false);
    update();
}

void Metronome::slotAudibleTickChanged(bool off)
{
    flushPrepared();
    m_audibleTick = !off;
    step(false);
    update();
}

void Metronome::slotTickIntervalChanged(int bpm)
{
    // 60000 / 0 has no meaning; the metronome keeps its beat.
    if (bpm <= 0)
        return;
    // The beat placed ahead is taken back; but one whose sound has begun
    // going out to the device is heard whole (cut off, it would click), and
    // so it is shown as well.
    if (!takeBackPrepared())
        flushPrepared();
    const qint64 now = m_clock->nowNs();
    m_grid.restart(bpm, now);
    m_frame0Known = false;
    arm(m_grid.nextDueNs() - kLeadMs * 1000000LL, now);
}

// ---- Timing -----------------------------------------------------------------

void Metronome::serviceClock()
{
    const qint64 lead = kLeadMs * 1000000LL;
    qint64 now = m_clock->nowNs();
    for (;;) {
        if (m_prepared.active) {
            if (now < m_prepared.dueNs) {
                arm(m_prepared.dueNs, now);
                return;
            }
            showPrepared(now);
        }
        // Beats that passed unprepared (a blocked event loop) are left out,
        // face and sound alike.
        // Once the beats have their frames they are due by the device's
        // clock, which may run behind the monotonic one for a while (a
        // server held up): skipped by that clock, not by the monotonic grid.
        if (!m_frame0Known)
            m_grid.skipPast(now);
        while (m_frame0Known && dueOf(m_grid.next()) < now)
            m_grid.advance();
        if (now < dueOf(m_grid.next()) - lead) {
            arm(dueOf(m_grid.next()) - lead, now);
            return;
        }
        prepareNextBeat();
        now = m_clock->nowNs();
    }
}

qint64 Metronome::dueOf(qint64 k) const
{
    // Once the beats have their frames, a beat is due when the device plays
    // its frame: the faces keep with the sounds on the device's own clock,
    // however fast or slow it runs against the monotonic one.
    if (!m_frame0Known)
        return m_grid.dueNs(k);
    return m_clock->nsAtFrame(m_frame0 + m_grid.offsetFrames(k, QMMultiMedia::SoundSample::kRate));
}

void Metronome::prepareNextBeat()
{
    const qint64 k = m_grid.next();
    if (!m_frame0Known) {
        // Asked once the stream runs, not at the tempo change: a stream
        // that had not begun then would misplace every beat.
        m_frame0 = m_clock->frameAt(m_grid.t0());
        m_frame0Known = true;
    }
    m_prepared = Prepared();
    m_prepared.active = true;
    m_prepared.dueNs = dueOf(k);
    m_prepared.tickCounterBefore = m_tickCounter;
    m_prepared.beatCounterBefore = m_beatCounter;
    m_deferring = true;
    m_soundFrame = m_frame0 + m_grid.offsetFrames(k, QMMultiMedia::SoundSample::kRate);
    slotTick();
    m_soundFrame = -1;
    m_deferring = false;
    m_grid.advance();
}

void Metronome::showPrepared(qint64 nowNs)
{
    const Prepared prepared = m_prepared;
    m_prepared = Prepared();
    if (prepared.face != NoFace)
        showFace(prepared.face);
    if (prepared.beat >= 0)
        showBeat(prepared.beat);
    update();
    emit beatShown(prepared.dueNs, nowNs);
}

void Metronome::flushPrepared()
{
    // A switch acts on the state the beat already in the stream left.
    if (m_prepared.active)
        showPrepared(m_clock->nowNs());
}

void Metronome::cancelPrepared()
{
    // After a tempo change the next beat is a full period away: the one
    // already placed is taken back, sound and all.
    if (!m_prepared.active)
        return;
    if (QMMultiMedia::SampleEngine* engine = QMMultiMedia::SampleEngine::existing()) {
        for (quint64 id : qAsConst(m_prepared.sounds))
            engine->release(id);
    }
    m_tickCounter = m_prepared.tickCounterBefore;
    m_beatCounter = m_prepared.beatCounterBefore;
    m_prepared = Prepared();
}

bool Metronome::takeBackPrepared()
{
    if (!m_prepared.active)
        return true;
    bool all = true;
    if (QMMultiMedia::SampleEngine* engine = QMMultiMedia::SampleEngine::existing()) {
        for (quint64 id : qAsConst(m_prepared.sounds))
            all = engine->takeBack(id) && all;
    }
    if (!all)
        return false;
    m_tickCounter = m_prepared.tickCounterBefore;
    m_beatCounter = m_prepared.beatCounterBefore;
    m_prepared = Prepared();
    return true;
}

void Metronome::arm(qint64 targetNs, qint64 nowNs)
{
    const qint64 wait = std::max<qint64>(0, targetNs - nowNs);
    // Whole milliseconds, rounded up: woken early, the work is not yet due.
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
