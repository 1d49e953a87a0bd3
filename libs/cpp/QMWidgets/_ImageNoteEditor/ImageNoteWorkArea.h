#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QLine>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QPainter;

namespace QMWidgets {

class NoteEditWidget;

// The canvas of the annotation editor: shows a picture at its own size and
// lets the user draw over it. Drawings go into a transparent overlay; the
// picture itself is never changed. Every finished gesture keeps the overlay
// as it was before in an unbounded undo history.
//
// Mouse events only record positions; the paint that follows does the work,
// drawing a preview while the left button is down and committing into the
// overlay on the paint after the release.
class ImageNoteWorkArea : public QWidget
{
    Q_OBJECT
public:
    // Fixed to int: hosts may pass any number, and unlisted ones draw like Pen.
    enum Mode : int {
        Pen = 0,
        Eraser = 1,
        Highlighter = 2,
        Rectangle = 3,
        FilledRectangle = 4,
        BlurRectangle = 5,
        Oval = 6,
        FilledOval = 7,
        Line = 8,
        Arrow = 9,
        Text = 10,
        TextCanceled = 11,
        TextAccepted = 12
    };
    Q_ENUM(Mode)

    explicit ImageNoteWorkArea(QWidget* parent = nullptr);

    // The picture with the overlay on top, as it would be saved.
    QPixmap compositePixmap();
    // True once the user has changed the picture since it was set or last
    // saved: a drawing, a committed note, an undo or redo.
    bool isModified() const;
    // The line of the current gesture with a head at its release point.
    void drawArrow(QPainter* painter);
    void updateTextEditStyle();

    // The file the picture was opened from or last saved to, which Save
    // proposes; empty for a new capture, which Save proposes under a
    // time-stamped name in the last save folder. A new picture clears it.
    void setFileName(const QString& fileName);
    QString fileName() const;
    QString proposedFileName() const;
    // The save dialog's filter: the pictures of every format written.
    static QString saveFilter();
    // The name a picture is written under and the format it is written in:
    // the format the name's suffix says (PNG, JPEG, BMP), or PNG with
    // ".png" added to a name without one of these suffixes.
    static QString fileNameWithFormat(const QString& chosen, QByteArray* format);

public slots:
    void slotSetPixmap(QPixmap picture);
    void slotSetMode(QMWidgets::ImageNoteWorkArea::Mode mode);
    void slotSetColor(QColor colour);
    void slotSetFont(QFont font);
    void slotSetThikness(int thickness);
    void slotSetDashLine(bool dash);
    void slotSave();
    void slotUndo();
    void slotRedo();

signals:
    void changed();
    void redoAvailable(bool available);
    void undoAvailable(bool available);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotEditCanceled();
    void slotEditAccepted();
    void slotSwitchToEdit();

private:
    QPen linePen(Qt::PenCapStyle cap, bool dashed) const;
    // Opens a painter on the overlay only for a commit, so previews never
    // detach it from the undo history's copy.
    bool beginOverlay(QPainter& painter);
    void takeUnpaintedPoints();
    void paintStroke(QPainter& widgetPainter, Mode mode);
    void paintHighlighter(QPainter& widgetPainter);
    void paintShape(QPainter& widgetPainter, Mode mode);
    void drawShape(QPainter& painter, Mode mode);
    void paintBlur(QPainter& widgetPainter);
    // The base picture blurred in the given part of its own pixels.
    QImage blurredRegion(const QRect& pixels);
    // The area's size for a number of the picture's pixels, and the
    // picture's pixels under a part of the area: they differ for a picture
    // with a device pixel ratio, such as a capture at 200 %.
    QSize logicalSize(const QSize& pixels) const;
    QRectF inPicture(const QRect& area) const;
    void paintText(QPainter& widgetPainter, Mode mode);
    // Paints an open note's text into the overlay as typed and closes the
    // note; nothing when no note is open.
    void commitNote();

    QPixmap m_base;
    QPixmap m_overlay;
    QPixmap m_composite;
    QPoint m_previousPoint;
    QPoint m_currentPoint;
    QPoint m_startPoint;
    Mode m_mode = Pen;
    QColor m_colour = Qt::yellow;
    QFont m_font;
    int m_thickness = 1;
    bool m_dash = false;
    bool m_buttonDown = false;
    NoteEditWidget* m_noteEditor = nullptr;
    bool m_pending = false;
    QVector<QPixmap> m_undo;
    QVector<QPixmap> m_redo;
    QList<QLine> m_segments;
    bool m_modified = false;
    QString m_fileName;
    // The note's box as the editor was given it, normalized.
    QRect m_noteRect;
    // Pointer positions of the stroke not yet joined into segments, and the
    // end of the last segment.
    QVector<QPoint> m_unpainted;
    QPoint m_strokeEnd;
    // The base picture as an image, made on the first blur and kept for the
    // next ones.
    QImage m_baseImage;
    // The highlighter stroke in progress, opaque, the segments drawn into
    // it so far, and the part of it they cover.
    QImage m_highlightLayer;
    int m_highlightedSegments = 0;
    QRect m_highlightRect;
};

} // namespace QMWidgets
