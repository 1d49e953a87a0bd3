#pragma once

#include <QMMultiMedia/BeatTrack.h>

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
// The beats keep a grid: beat k sounds k periods after the frame heard at the
// last tempo change, counted in the frames of the sample engine's stream (the
// sound device's clock). The renderer mixes them there itself (a beat track
// of the engine), from the tempo, the bar and the switches this face hands
// it, so however long the window is held up, no beat is lost or late. The
// face hears of each beat as it is rendered and shows it when the device
// plays its frame; a window held up shows the latest beat played once it
// runs again.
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

    explicit Metronome(QWidget* parent);
    ~Metronome() override;

    // The picture resource of a face (NoFace has none).
    static QString picturePath(Face face);

    double beatPeriodMs() const { return 60000.0 / m_bpm; }
    Face currentFace() const { return m_currentFace; }
    // Where a picture of that size in device pixels is drawn: centred.
    QRect pictureRect(const QSize& pictureDeviceSize) const;
    static QRect placePicture(const QSize& widgetSize, const QSize& pictureDeviceSize, qreal ratio);

    // The clock the faces are timed by (not owned; nullptr: the monotonic
    // clock and the sample engine). The grid restarts on it.
    void setClock(MetronomeClock* clock);
    // Shows the latest beat the device has played by the clock now; the
    // timer calls it, and tests and benchmarks that move their own clock.
    void serviceClock();

    // A step of the face by the bar: the beat light, the picture, and the
    // sound named (soundRequested()); with sound false (a switch), the face
    // of the present state without advancing the bar.
    void step(bool sound);
    void plainTick(bool sound);
    // Plays one of the two sounds at once, off the grid.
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
    // A step names "tick.wav" or "bell.wav": the sound of the beat shown.
    void soundRequested(const QString& fileName);
    // The face of a beat the device played changed: when the device played
    // its frame and when it showed, by the metronome's clock.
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
    using Beat = QMMultiMedia::BeatTrack::Beat;

    QPixmap picture(Face face);
    void showFace(Face face);
    // One step from the given state; returns the bar's counter after it.
    int stepFrom(int barCounter, qint64 tickCounter, int beats, bool visible, bool audible, bool sound);
    void beatRendered(const Beat& beat);
    // The settings handed to the renderer from the frame it has reached;
    // a new grid from the frame heard now where restart is set.
    void sendSettings(bool restart, bool switched);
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
    int m_bpm = 38;
    std::unique_ptr<MetronomeClock> m_ownClock;
    MetronomeClock* m_clock;
    // The engine's beat track of this metronome.
    int m_track = 0;
    // Beats rendered whose frames the device has not yet played.
    QVector<Beat> m_rendered;
    // The five muted and closed faces are read after the frame a showing
    // paints, one per turn of the event loop: -1 when none is waiting.
    int m_preloadNext = -1;
    bool m_preloadAfterPaint = false;
};

} // namespace QMMusic
