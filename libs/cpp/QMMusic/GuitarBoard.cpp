/*
 * Draws a guitar neck with the current note marked on it and turns mouse presses into notes.
 * Shared board functions do the work; this class supplies the picture, the point table, the sample
 * prefix and the state. A note set from outside is stored in folded form and triggers a repaint,
 * which looks up its overlay by that name. Training mode holds presses back from the board and
 * changes how the overlay is drawn.
 */
#include "GuitarBoard.h"

#include "BoardParts.h"
#include "NoteNames.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMWidgets/App.h>

#include <QMouseEvent>
#include <QPushButton>

#include <iterator>

namespace QMMusic {

namespace {
// Generated from boards/Guitar.csv, which the picture generator reads too.
const BoardPoint guitarTable[] = {
#include <QMMusic/GuitarBoardTable.inc>
};
} // namespace

GuitarBoard::GuitarBoard(QWidget* parent)
    : QFrame(parent)
{
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(50);
    // The prefix must match the one mousePressEvent gives pressBoard, or the warmed samples are
    // not those a press asks for.
    warmUpBoardSamples(this, "guitar_440_");
    boardPixmap = QPixmap(":/Guitar_0@2x.jpg");

    const QList<QString> overlayNames = {
        "A2",  "A3",  "A4",  "A5",  "Ad2", "Ad3", "Ad4", "Ad5", "B2",  "B3",  "B4",  "B5",
        "C3",  "C4",  "C5",  "C6",  "Cd3", "Cd4", "Cd5", "Cd6", "D3",  "D4",  "D5",  "D6",
        "Dd3", "Dd4", "Dd5", "E2",  "E3",  "E4",  "E5",  "F2",  "F3",  "F4",  "F5",  "Fd2",
        "Fd3", "Fd4", "Fd5", "G2",  "G3",  "G4",  "G5",  "Gd2", "Gd3", "Gd4", "Gd5",
    };
    for (const QString& name : overlayNames)
        overlayPaths[QString(":/Guitar_%1.png").arg(name)] = ":/Guitar_" + name + "@2x.png";

    // The same 47 notes as the overlays, but spelled with a trailing "#": "A2#" here is "Ad2"
    // there.
    trainingNotes << "E2" << "F2" << "G2" << "A2" << "B2" << "C3" << "D3" << "E3" << "F3"
                  << "G3" << "A3" << "B3" << "C4" << "D4" << "E4" << "F4" << "G4" << "A4"
                  << "B4" << "C5" << "D5" << "E5" << "F5" << "G5" << "A5" << "B5" << "C6"
                  << "D6" << "F2#" << "G2#" << "A2#" << "C3#" << "D3#" << "F3#" << "G3#"
                  << "A3#" << "C4#" << "D4#" << "F4#" << "G4#" << "A4#" << "C5#" << "D5#"
                  << "F5#" << "G5#" << "A5#" << "C6#";

    // Taken from the loaded picture, so it has to follow the loading; resizeEvent relies on it.
    aspectRatio = boardAspectRatio(boardPixmap);

    const BoardModeButtons buttons = createBoardModeButtons(this, tr("Find Note"), tr("Training"));
    trainingButton = buttons.training;
    connect(buttons.training, &QPushButton::clicked, this, &GuitarBoard::traningSelected);
    connect(buttons.findNote, &QPushButton::clicked, this, &GuitarBoard::findNoteSelected);
}

GuitarBoard::~GuitarBoard() = default;

bool GuitarBoard::isHit(const int& refX, const int& refY, const QPoint& point)
{
    return boardBoxHit(refX, refY, point);
}

QString GuitarBoard::noteAt(int x, int y)
{
    // The point is converted with the widget's present size before the table is searched. A point
    // that hits no entry yields an empty string.
    const QPoint scaled = boardFramePoint(x, y, size());
    const BoardPoint* point = boardPointAt(guitarTable, int(std::size(guitarTable)), scaled,
                                           [this](int refX, int refY, const QPoint& at) {
                                               return isHit(refX, refY, at);
                                           });
    return point ? QString::fromLatin1(point->note) : QString();
}

QPixmap GuitarBoard::trainingPixmap(QPixmap overlay)
{
    return boardTrainingCrop(overlay, QMWidgets::App::devicePixelRatio());
}

void GuitarBoard::checkTrainingButton()
{
    // Setting the check state does not emit clicked, so traningSelected is not sent from here.
    trainingButton->setChecked(true);
}

bool GuitarBoard::isInTraining()
{
    return inTraining;
}

void GuitarBoard::slotSetNote(const QString& note, int accidental)
{
    currentNote = enharmonicFolding(note, accidental);
    update();
}

void GuitarBoard::slotNextNote()
{
    pickTrainingNote(this, trainingNotes);
}

void GuitarBoard::slotSetInTraining(bool on)
{
    // Takes effect at the next press and the next paint, which both read the flag.
    inTraining = on;
}

void GuitarBoard::mousePressEvent(QMouseEvent* event)
{
    if (inTraining) {
        // The base handler ignores the press, so it passes on to the parent widget instead of
        // reaching pressBoard.
        QWidget::mousePressEvent(event);
        return;
    }
    pressBoard(this, event->pos(), "guitar_440_");
}

void GuitarBoard::paintEvent(QPaintEvent*)
{
    // Without a current note the lookup is empty rather than the malformed ":/Guitar_.png".
    const QString lookup = currentNote.isEmpty() ? QString() : QString(":/Guitar_%1.png").arg(currentNote);
    // Outside training this stays an empty function, so paintBoard gets no crop to apply.
    std::function<QPixmap(QPixmap)> hint;
    if (inTraining)
        hint = [this](QPixmap overlay) { return trainingPixmap(overlay); };
    paintBoard(this, boardPixmap, overlayPaths, lookup, hint);
}

void GuitarBoard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    keepBoardProportions(this, boardPixmap, aspectRatio);
}

} // namespace QMMusic
