#include "PianoBoard.h"

#include "BoardParts.h"
#include "NoteNames.h"
#include "PianoKeyBands.h"

#include <QMMultiMedia/AudioPoolPlayer.h>
#include <QMWidgets/App.h>

#include <QMouseEvent>

namespace QMMusic {

namespace {

// A key's x intervals in the frame, lower end included, upper end not: the
// lower band (white keys only) and the upper band (black keys and the white
// keys' parts between them). Black keys have no lower interval (-1).
struct PianoKey
{
    const char* note;
    int number;
    int lowFrom;
    int lowTo;
    int upFrom;
    int upTo;
};

// Generated from boards/Piano.csv, which the picture generator reads too.
const PianoKey pianoKeys[] = {
#include <QMMusic/PianoBoardTable.inc>
};

} // namespace

PianoBoard::PianoBoard(QWidget* parent)
    : QFrame(parent)
{
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(50);
    warmUpBoardSamples(this, "piano_440_");
    boardPixmap = QPixmap(":/Piano_0@2x.jpg");
    for (int n = 1; n <= 88; ++n)
        overlayPaths[QString(":/Piano_%1.png").arg(n)] = ":/Piano_" + QString::number(n) + ".png";
    aspectRatio = boardAspectRatio(boardPixmap);
}

PianoBoard::~PianoBoard() = default;

QString PianoBoard::noteAt(int x, int y)
{
    const QPointF p = boardFramePointF(x, y, size());
    const double X = p.x();
    const double Y = p.y();
    const bool lower = Y >= PianoLowerBandTop && Y < PianoLowerBandBottom;
    const bool upper = Y >= PianoUpperBandTop && Y < PianoLowerBandTop;
    if (!lower && !upper)
        return QString();
    for (const PianoKey& key : pianoKeys) {
        const int from = lower ? key.lowFrom : key.upFrom;
        const int to = lower ? key.lowTo : key.upTo;
        if (from >= 0 && X >= from && X < to)
            return QString::fromLatin1(key.note);
    }
    return QString();
}

void PianoBoard::slotSetNote(const QString& note, int accidental)
{
    currentKey = QString::number(qMax(1, pianoKeyNumber(note, accidental)));
    update();
}

void PianoBoard::mousePressEvent(QMouseEvent* event)
{
    // Every button sounds a key, and the press stays with the keyboard.
    pressBoard(this, event->pos(), "piano_440_");
}

void PianoBoard::paintEvent(QPaintEvent*)
{
    const QString lookup = currentKey.isEmpty() ? QString() : QString(":/Piano_%1.png").arg(currentKey);
    paintBoard(this, boardPixmap, overlayPaths, lookup, nullptr);
}

void PianoBoard::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    keepBoardProportions(this, boardPixmap, aspectRatio);
}

} // namespace QMMusic
