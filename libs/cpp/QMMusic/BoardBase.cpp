/*
 * Runs an instrument's picture board: presses, painting, resizing and the training state. The
 * instrument's word forms the names of its pictures and samples. The current note selects an
 * overlay path at each repaint, and the training flag decides whether presses count and whether
 * the overlay is cut down to a hint. A deriving constructor must fill the note lists and then call
 * initOverlayPaths().
 */
#include "BoardBase.h"

#include "BoardParts.h"
#include "NoteNames.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMWidgets/App.h>

#include <QMouseEvent>
#include <QPushButton>

namespace QMMusic {

BoardBase::BoardBase(const QString& instrument, QWidget* parent)
    : QFrame(parent)
    , instrument(instrument)
{
    setMinimumSize(800, 250);
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(50);
    warmUpBoardSamples(this, instrument.toLower() + "_440_");
    boardPixmap = QPixmap(":/" + instrument + "_0@2x.jpg");
    // overlayNames is still empty here, so this adds no paths.
    initOverlayPaths();
    aspectRatio = boardAspectRatio(boardPixmap);

    const BoardModeButtons buttons = createBoardModeButtons(this, tr("Find Note"), tr("Training"));
    trainingButton = buttons.training;
    connect(buttons.training, &QPushButton::clicked, this, &BoardBase::traningSelected);
    connect(buttons.findNote, &QPushButton::clicked, this, &BoardBase::findNoteSelected);
}

BoardBase::~BoardBase() = default;

bool BoardBase::isHit(const int& refX, const int& refY, const QPoint& point)
{
    return boardBoxHit(refX, refY, point);
}

QPixmap BoardBase::trainingPixmap(QPixmap overlay)
{
    return boardTrainingCrop(overlay, QMWidgets::App::devicePixelRatio());
}

// The press is scaled from the widget's size to the table's frame first; a miss gives an empty
// string.
QString BoardBase::noteFromTable(const BoardPoint* table, int count, int x, int y)
{
    const QPoint scaled = boardFramePoint(x, y, size());
    const BoardPoint* point = boardPointAt(table, count, scaled, [this](int refX, int refY, const QPoint& at) {
        return isHit(refX, refY, at);
    });
    return point ? QString::fromLatin1(point->note) : QString();
}

void BoardBase::initOverlayPaths()
{
    const QString lookup = ":/" + instrument + "_%1.png";
    for (const QString& name : overlayNames)
        overlayPaths[lookup.arg(name)] = ":/" + instrument + "_" + name + "@2x.png";
}

void BoardBase::checkTrainingButton()
{
    // setChecked() does not emit clicked, the signal connected here, so traningSelected stays
    // silent.
    trainingButton->setChecked(true);
}

bool BoardBase::isInTraining()
{
    return inTraining;
}

// Emits no noteChanged, so a staff and a board can be connected both ways without a loop.
void BoardBase::slotSetNote(const QString& note, int accidental)
{
    currentNote = enharmonicFolding(note, accidental);
    update();
}

void BoardBase::slotNextNote()
{
    pickTrainingNote(this, trainingNotes);
}

void BoardBase::slotSetInTraining(bool on)
{
    inTraining = on;
}

void BoardBase::mousePressEvent(QMouseEvent* event)
{
    if (inTraining) {
        // Left to the parent: a page may take a press in training for itself.
        QWidget::mousePressEvent(event);
        return;
    }
    pressBoard(this, event->pos(), instrument.toLower() + "_440_");
}

void BoardBase::paintEvent(QPaintEvent*)
{
    const QString lookup =
        currentNote.isEmpty() ? QString() : QString(":/" + instrument + "_%1.png").arg(currentNote);
    // Stays empty outside training; in training it goes through the virtual trainingPixmap(), so
    // an instrument can crop its own way.
    std::function<QPixmap(QPixmap)> hint;
    if (inTraining)
        hint = [this](QPixmap overlay) { return trainingPixmap(overlay); };
    paintBoard(this, boardPixmap, overlayPaths, lookup, hint);
}

void BoardBase::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    keepBoardProportions(this, boardPixmap, aspectRatio);
}

} // namespace QMMusic
