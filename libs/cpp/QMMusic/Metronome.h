#pragma once

#include "BeatGrid.h"

#include <QFrame>
#include <QPixmap>
#include <QTimer>
#include <QVector>

#include <memory>

namespace QMMusic {

class MetronomeBeats;
class MetronomeClock;
class MetronomeControls;

// The metronome's face. It beats at the tempo of its controls from its
// construction to its destruction: on every beat the face changes (eyes
// left and right in turn, an accent on the first beat of a bar, muted and
// closed-eyes variants when the sound or the visible tick is off) and a tick
// or, on the first beat, a bell sounds.
//
// The beats keep a grid: beat k is due k periods after the last tempo change,
// whatever the event loop did in between, counted in the frames of the sample
// engine's stream (the sound device's clock). Each sound is placed at its
// beat's frame a little ahead of time (the device rewrites what it holds if
// it has to), and the face changes when the device plays that frame.
class Metronome : public QFrame
{
    Q_OBJECT
public:
    enum Face {
        NoFace,
        EyesLeft,
        EyesRight,
        Accent,
        MuteEyesLeft,
        MuteEyesRight,
        MuteAccent,
        EyesClosed,
        EyesClosedMute,
    };
    static constexpr int kFaceCount = 8;
    // How far ahead of its time a beat's sound goes into the stream: more
    // than the output's buffer and block and the event loop's longest turns
    // on a busy machine, and less than the shortest period (288 ms).
    static constexpr int kLeadMs = 150;

    explicit Metronome(QWidget* parent);
    ~Metronome() override;

    // The picture resource of a face (NoFace has none).
    static QString picturePath(Face face);

    double beatPeriodMs() const { return m_grid.periodMs(); }
    Face currentFace() const { return m_currentFace; }
    // Where a picture of that size in device pixels is drawn: centred.
    QRect pictureRect(const QSize& pictureDeviceSize) const;
    static QRect placePicture(const QSize& widgetSize, const QSize& pictureDeviceSize, qreal ratio);

    // The clock the beats are timed by (not owned; nullptr: the monotonic
    // clock and the sample engine). The grid restarts on it.
    void setClock(MetronomeClock* clock);
    // Does what is due by the clock now; the timer calls it, and tests and
    // benchmarks that move their own clock.
    void serviceClock();

    void step(bool sound);
    void plainTick(bool sound);
    void playSound(const QString& name);
    void drawPicture(QPainter* painter, const QPixmap& picture);
    void clearPixmapCache();

    QPixmap baseEyesLeftPicture() { return picture(EyesLeft); }
    QPixmap eyesRightPicture() { return picture(EyesRight); }
    QPixmap beatPicture() { return picture(Accent); }
    QPixmap muteEyesLeftPicture() { return picture(MuteEyesLeft); }
    QPixmap muteEyesRightPicture() { return picture(MuteEyesRight); }
    QPixmap muteBeatPicture() { return picture(MuteAccent); }
    QPixmap eyesClosedPicture() { return picture(EyesClosed); }
    QPixmap eyesClosedMutePicture() { return picture(EyesClosedMute); }

signals:
    // A step plays "tick.wav" or "bell.wav".
    void soundRequested(const QString& fileName);
    // The face of a timed beat changed: when it was due and when it showed,
    // by the metronome's clock.
    void beatShown(qint64 dueNs, qint64 shownNs);

private slots:
    void slotTick();
    void slotVisibleTickChanged(bool off);
    void slotAudibleTickChanged(bool off);
    void slotTickIntervalChanged(int bpm);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A beat whose sound is in the stream and whose face waits for its time.
    struct Prepared
    {
        bool active = false;
        qint64 dueNs = 0;
        Face face = NoFace; // NoFace: the face stays
        int beat = -1;      // -1: the lights stay
        QVector<quint64> sounds;
        int tickCounterBefore = 0;
        int beatCounterBefore = 0;
    };

    QPixmap picture(Face face);
    void showFace(Face face);
    void showBeat(int beat);
    qint64 dueOf(qint64 k) const;
    void prepareNextBeat();
    void showPrepared(qint64 nowNs);
    void cancelPrepared();
    bool takeBackPrepared();
    void flushPrepared();
    void arm(qint64 targetNs, qint64 nowNs);
    void preloadNext();

    MetronomeControls* m_controls;
    MetronomeBeats* m_beats;
    QPixmap m_pictures[kFaceCount];
    QPixmap m_currentPicture;
    QTimer m_timer;
    int m_tickCounter = 0;
    bool m_visibleTick = true;
    bool m_audibleTick = true;
    int m_beatCounter = 0;
    QString m_soundsFolder;

    Face m_currentFace = NoFace;
    BeatGrid m_grid;
    std::unique_ptr<MetronomeClock> m_ownClock;
    MetronomeClock* m_clock;
    bool m_frame0Known = false;
    qint64 m_frame0 = 0;
    Prepared m_prepared;
    bool m_deferring = false;
    qint64 m_soundFrame = -1;
    // The five muted and closed faces are read after the frame a showing
    // paints, one per turn of the event loop: -1 when none is waiting.
    int m_preloadNext = -1;
    bool m_preloadAfterPaint = false;
};

} // namespace QMMusic
