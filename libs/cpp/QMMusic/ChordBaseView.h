#pragma once

#include <QFontMetrics>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QFont;
class QMimeData;
class QPainter;
class QPixmap;

namespace QMMusic {

// Twelve characters for the pitch classes C..B: "0" where the piano
// fingering (keys C3..B4, 0 = pressed) presses that class in either octave,
// "X" otherwise. Keys the fingering does not reach count as not pressed.
QString pianoKeyPattern(const QVector<int>& fingering);

// The common base of the chord drawings (diagram, tablature, photograph):
// holds the chord shown, paints a white background and lets the user drag
// the drawing out of the window as a picture.
class ChordBaseView : public QWidget
{
    Q_OBJECT
public:
    explicit ChordBaseView(QWidget* parent = nullptr);

    // Stores the chord and schedules a repaint.
    void setChord(int index, const QVector<int>& fingering, const QString& name);
    // Stores the instrument word; shown from the next repaint on.
    void setInstrument(const QString& id);

    int currentIndex() const { return chordIndex; }
    QString currentName() const { return chordName; }
    QVector<int> currentFingering() const { return fingering; }
    QString currentInstrument() const { return instrumentId; }

    QString pianoKeyPattern() const;

    // What a drag carries: the drawing as an image of the widget's size.
    // The caller owns the result.
    QMimeData* createDragMimeData();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Runs the drag to its end; virtual so that tests can observe when a
    // drag would start without a window system.
    virtual void startDrag();

    QPixmap renderedDrawing();
    // Draws the picture as large as fits, centred, in logical pixels.
    void drawFittedPicture(QPainter* painter, const QPixmap& picture) const;
    // Draws a picture already scaled to fit the view at device pixel ratio
    // `ratio`, centred, in logical pixels.
    void drawScaledPicture(QPainter* painter, const QPixmap& scaled, qreal ratio) const;
    // The piano drawing of the diagram ("a_") and the tablature ("b_"): the
    // key picture named by the key pattern, with the chord's name on a light box.
    void drawPianoPicture(QPainter* painter, const QString& prefix) const;
    // The start shared by the string drawings: the chord's name across the
    // top in the title font, and the black pen the lines are drawn with.
    // Leaves the title font in `textFont` for the smaller ones to derive
    // from. False without a fingering (before the first chord): there are no
    // strings to draw then.
    bool beginStringChord(QPainter* painter, QFont* textFont) const;
    // Qt refuses font sizes below one pixel, which a tiny view would ask for.
    static int fontPixels(int pixels) { return pixels < 1 ? 1 : pixels; }
    // The largest pixel size up to `pixels` at which the font fits, as
    // `fits` judges from its metrics; one pixel when none does.
    static int fittedFontPixels(QFont font, int pixels, const std::function<bool(const QFontMetrics&)>& fits);

    QPoint pressPosition;
    int chordIndex = 0;
    QString chordName;
    QVector<int> fingering;
    QString instrumentId;
};

} // namespace QMMusic
