#pragma once

#include "NoteNames.h"

#include <QMMultiMedia/AudioPoolPlayer.h>

#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

class QFrame;
class QPainter;
class QPushButton;
class QRect;
class QWidget;

// What the fretboards, the guitar board and the piano keyboard have in
// common, as free functions: the guitar board and the keyboard are classes of
// their own, not framework boards, and still behave alike.
namespace QMMusic {

// Every hit table is written in this frame; the pictures are drawn at twice
// its size.
constexpr int BoardFrameWidth = 800;
constexpr int BoardFrameHeight = 194;

// One reference point of a hit table and the board note it names.
struct BoardPoint
{
    const char* note;
    int x;
    int y;
};

// A press in widget pixels, scaled into the frame and truncated towards zero.
// A widget without area has no frame; the point then lies outside it.
QPoint boardFramePoint(int x, int y, const QSize& widgetSize);
// The same without truncation, for the keyboard's interval bands.
QPointF boardFramePointF(int x, int y, const QSize& widgetSize);

// A point's box spans refX - 16 to refX + 15 and refY - 5 to refY + 4, ends
// included.
bool boardBoxHit(int refX, int refY, const QPoint& point);

// The point of a hit table a scaled press names: of the points whose box
// holds it (as hit tells), the nearest one; of equally near points the
// earlier. Boxes of neighbouring places overlap high on a neck, where frets
// lie closer than a box is wide; the nearest place keeps each of them its
// own fret, where the earlier point would take a later point's place, even
// its very centre. Null when no box holds the press.
template <typename Hit>
const BoardPoint* boardPointAt(const BoardPoint* table, int count, const QPoint& scaled, Hit&& hit)
{
    const BoardPoint* nearest = nullptr;
    int nearestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const BoardPoint& point = table[i];
        if (!hit(point.x, point.y, scaled))
            continue;
        const int dx = scaled.x() - point.x;
        const int dy = scaled.y() - point.y;
        const int distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            nearest = &point;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// A random number in 0 .. count - 1, drawn once from a generator seeded with
// the millisecond of the time of day: the same millisecond, the same pick.
int boardRandomPick(int count);
int boardRandomPick(int count, int millisecond);

// The training hint: the overlay cut down to a band of 80 x dpr pixel
// columns around one marked column, found from startColumn leftwards and,
// failing that, rightwards (the last row with a mark decides). A marked pixel
// has red, green or blue above 50. Everything outside the band becomes
// transparent black. A null or empty overlay comes back unchanged.
QImage boardTrainingCrop(const QImage& overlay, int startColumn, qreal dpr);
// With a random start column and the result's ratio set to 1 / dpr.
QPixmap boardTrainingCrop(const QPixmap& overlay, qreal dpr);

// The "Find Note" and "Training" pair centred at the board's top, checkable
// and exclusive, "Find Note" checked; installs the board's layout.
struct BoardModeButtons
{
    QPushButton* findNote;
    QPushButton* training;
};
BoardModeButtons createBoardModeButtons(QFrame* board, const QString& findNoteText,
                                        const QString& trainingText);

// Paints a board: its picture over the whole widget and, for a lookup name,
// the overlay the map gives for it (a name the map lacks is added with no
// picture), loaded afresh, passed through hint when there is one, scaled to
// the widget's size times the device pixel ratio keeping its proportions and
// stretched over the widget. Overlay files hold only their marked pieces
// (BoardOverlay); the hint is given the span of the marks, and the random
// column of the training hint is drawn across it.
void paintBoard(QWidget* board, const QPixmap& picture, QMap<QString, QString>& overlayPaths,
                const QString& lookupName, const std::function<QPixmap(QPixmap)>& hint);

// The picture's width over its height; what keepBoardProportions accepts.
float boardAspectRatio(const QPixmap& picture);
// Fixes the height to width / ratio, truncated. Without a usable picture
// (null, or a ratio that is not finite and positive) the height is left alone.
void keepBoardProportions(QWidget* board, const QPixmap& picture, float aspectRatio);

// The sample a board plays for a board note: resources folder + prefix
// ("violin_440_") + file name note + ".mp3".
QString boardSamplePath(const QString& prefix, const QString& boardNote);

// Decodes the board's samples (resources folder + prefix + anything +
// ".mp3") in the background once the board has shown its first frame, so
// that its first press sounds as fast as any other.
void warmUpBoardSamples(QWidget* board, const QString& prefix);

// A press at a widget position: the board note there, if any, is shown,
// emitted as note and accidental, and its sample played.
template <typename Board>
void pressBoard(Board* board, const QPoint& position, const QString& samplePrefix)
{
    const QString boardNote = board->noteAt(position.x(), position.y());
    if (boardNote.isEmpty())
        return;
    int accidental = 0;
    const QString note = boardNoteToNote(boardNote, &accidental);
    board->slotSetNote(note, accidental);
    emit board->noteChanged(note, accidental);
    QMMultiMedia::AudioPoolPlayer::instance()->play(boardSamplePath(samplePrefix, boardNote));
}

// A random training note, shown and emitted; nothing plays.
template <typename Board>
void pickTrainingNote(Board* board, const QVector<QString>& trainingNotes)
{
    if (trainingNotes.isEmpty())
        return;
    int accidental = 0;
    const QString note = boardNoteToNote(trainingNotes.at(boardRandomPick(trainingNotes.size())),
                                         &accidental);
    board->slotSetNote(note, accidental);
    emit board->noteChanged(note, accidental);
}

} // namespace QMMusic
