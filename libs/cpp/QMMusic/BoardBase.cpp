#include "BoardBase.h"

#include "BoardParts.h"
#include "NoteNames.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMWidgets/App.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace QMMusic {

BoardBase::BoardBase(const QString& instrument, QWidget* parent)
    : QFrame(parent)
    , instrument(instrument)
{
    setMinimumSize(800, 250);
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(50);
    boardPixmap = QPixmap(":/" + instrument + "_0@2x.jpg");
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

QString BoardBase::noteFromTable(const BoardPoint* table, int count, int x, int y)
{
    const QPoint scaled = boardFramePoint(x, y, size());
    for (int i = 0; i < count; ++i)
        if (isHit(table[i].x, table[i].y, scaled))
            return QString::fromLatin1(table[i].note);
    return QString();
}

void BoardBase::initOverlayPaths()
{
    const QString lookup = ":/" + instrument + "_%1.png";
    for (const QString& name : overlayNames)
        overlayPaths[lookup.arg(name)] = ":/" + instrument + "_" + name + "@2x.png";
}

void BoardBase::checkTrainingButton()
{
    trainingButton->setChecked(true);
}

bool BoardBase::isInTraining()
{
    return inTraining;
}

void BoardBase::slotSetNote(const QString& note, int accidental)
{
    currentNote = enharmonicFolding(note, accidental);
    update();
}

void BoardBase::slotNextNote()
{
    if (trainingNotes.isEmpty())
        return;
    int accidental = 0;
    const QString note = boardNoteToNote(trainingNotes.at(boardRandomPick(trainingNotes.size())),
                                         &accidental);
    slotSetNote(note, accidental);
    emit noteChanged(note, accidental);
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
    const QString boardNote = noteAt(event->pos().x(), event->pos().y());
    if (boardNote.isEmpty())
        return;
    int accidental = 0;
    const QString note = boardNoteToNote(boardNote, &accidental);
    slotSetNote(note, accidental);
    emit noteChanged(note, accidental);
    QMMultiMedia::AudioPoolPlayer::instance()->play(
        boardSamplePath(instrument.toLower() + "_440_", boardNote));
}

void BoardBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBoardPicture(painter, QRect(0, 0, width(), height()), boardPixmap);
    if (currentNote.isEmpty())
        return;
    // Loaded at every paint: the overlay of the moment is what is drawn.
    QPixmap overlay(overlayPaths[QString(":/" + instrument + "_%1.png").arg(currentNote)]);
    if (inTraining)
        overlay = trainingPixmap(overlay);
    paintBoardOverlay(painter, QRect(0, 0, width(), height()), overlay,
                      QMWidgets::App::devicePixelRatio());
}

void BoardBase::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    keepBoardProportions(this, boardPixmap, aspectRatio);
}

} // namespace QMMusic
