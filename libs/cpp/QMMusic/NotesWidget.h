#pragma once

#include <QFrame>
#include <QHash>
#include <QLineF>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <limits>

class QHBoxLayout;
class QLabel;
class QPainter;
class QPushButton;

namespace QMMusic {

// A grand staff on which the user finds notes with the mouse. A head follows
// the pointer, snapped to the nearest line or space; the label names
// the note with its solfège syllable and noteChanged announces it with the
// accidental of the checked sign button. A click sounds the note. A note
// arriving from a board (slotShowNote) is shown at the instrument's head
// position and announced to nobody.
//
// Line position i lies i line spacings below the top, shifted up by
// linesOffset spacings. Positions 10 to 14 are the treble staff (F5 to E4),
// 15 middle C, 16 to 20 the bass staff (A3 to G2). Half a spacing is one
// staff step: step 58 is C0, each step up the next natural note, step 2 C8.
// A step's band reaches a quarter spacing above and below its line or
// space, so a pointer on a line names that line's note.
//
// Heads stay whole inside the staff and clear of the clefs: the spacing
// shrinks where the instrument's lowest note would hang below the bottom
// edge, and heads (with their ledger lines) stand right of the clefs where
// the middle of a narrow staff is taken by them. The note's name stays clear
// of the heads, their signs and the ledger lines: at the top right while
// they leave it room, else at the top left after the sign buttons, else the
// heads stand further left to leave it room.
class NotesWidget : public QFrame
{
    Q_OBJECT
public:
    explicit NotesWidget(QWidget* parent = nullptr);
    ~NotesWidget() override;

    // The setters only store; the next resize and paint use the values.
    void setInstrument(const QString& name);
    void setScale(const float& value);
    void setFirstLine(const int& value);
    void setLinesCount(const int& value);
    void setLinesOffset(const int& value);
    void setHideBassStaff(bool hide);
    void setHideTrebleStaff(bool hide);

    float lineSpacing() const;
    // Where the head of the note shown is drawn; empty when none is.
    QRect noteHeadRect() const;
    // Where the clefs' ink lies; empty for a hidden staff's clef.
    QRect trebleClefRect() const;
    QRect bassClefRect() const;
    // Where the ledger lines are drawn (the lines of a hidden staff among
    // them).
    QVector<QLineF> ledgerLines() const;
    // (10, stored head position) of a natural note, (10, 0) when the
    // instrument's table lacks it.
    QPoint notePosition(const QString& note) const;

    // Writes the current instrument's head positions for the current
    // height; entries of other instruments stay.
    void initNotePositions();

    // Labels the note with the checked accidental and announces it.
    void selectNote(const QString& note, const QString& syllable);
    void setNoteLabel(const QString& note, const QString& syllable, int accidental);

signals:
    void noteChanged(const QString& note, int accidental);

public slots:
    void slotShowNote(const QString& note, int accidental);

private slots:
    void slotSetFlat();
    void slotSetSharp();
    void slotSetNatural();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Draws the head at the pointer and resolves the note under it.
    void drawNote(QPainter& painter);

    // (0, 0) means no head.
    QPoint pointerPos;
    QVector<QString> solfegeNames;
    QString currentNote;
    QLabel* noteLabel = nullptr;
    QPushButton* flatButton = nullptr;
    QPushButton* sharpButton = nullptr;
    QPushButton* naturalButton = nullptr;
    QPixmap noteHeadPixmap;
    QMap<QString, int> notePositions;
    QString instrument;
    float scale = 1.0f;
    int firstLine = 0;
    int linesCount = 27;
    int linesOffset = 0;
    QPixmap trebleClefPixmap;
    QPixmap bassClefPixmap;
    bool clefsStale = true;
    bool noteHeadStale = true;
    bool hideBassStaff = false;
    bool hideTrebleStaff = false;
    // The step of the instrument's lowest note, for the spacing to keep its
    // head inside the staff; none for an instrument without a position
    // table.
    int lowestNoteStep = std::numeric_limits<int>::min();
    QHBoxLayout* topRow = nullptr;
    // Room the heads leave at the right edge for the name, in pixels.
    int labelRoom = 0;
    // The widest name's size by the label's font, measured once per font
    // and style: a resize measures it again only when either changed.
    QHash<QString, QSize> widestLabels;

private:
    int checkedAccidental() const;
    // The staff step of a height in widget pixels, the nearest line or
    // space; none (the lowest int) when the staff has no spacing to measure
    // with.
    int staffStep(float y) const;
    // The head's rectangle on a step; empty where no head is drawn: above
    // the space over the first line, or where it would not show whole.
    QRect headRectOnStep(int step) const;
    // The x the heads and ledger lines are centred on.
    float headColumn() const;
    // The same, kept `keepRight` pixels off the right edge where the clefs
    // allow it.
    float headColumn(int keepRight) const;
    // Where the heads, their signs and the ledger lines may be drawn, for a
    // column: from the highest head on, the full height below it.
    QRectF headBand(float column) const;
    // Chooses the place of the note's name (see the class comment).
    void placeNoteLabel();
    // The size of the widest name the label can show.
    QSize widestNoteLabel();
    // Loads and scales the clefs when the size has changed.
    void prepareClefs();
    QRect clefSquare(bool treble) const;
    QRect clefInk(bool treble) const;
    // Where a note from outside puts the head: its stored position, moved to
    // the nearest pixel of the note's own step band when it lies outside.
    int shownHeadY(const QString& note, int stored) const;
};

} // namespace QMMusic
