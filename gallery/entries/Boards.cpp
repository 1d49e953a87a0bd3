/*
 * Puts each instrument board into a small host window and registers it as a gallery entry. The
 * factories create the board, hand it to a BoardHost and connect its signals there: noteChanged
 * ends in the label and the gallery's status line, while traningSelected and findNoteSelected
 * install and clear the host's nextNote callback. That callback is the one piece of state that
 * tells the two modes apart. The piano is wired for noteChanged alone.
 */
#include "../GalleryEntry.h"

#include <QMMusic/BalalaikaBoard.h>
#include <QMMusic/BanjoBoard.h>
#include <QMMusic/BassBoard.h>
#include <QMMusic/GuitarBoard.h>
#include <QMMusic/MandolinBoard.h>
#include <QMMusic/PianoBoard.h>
#include <QMMusic/UkuleleBoard.h>
#include <QMMusic/ViolinBoard.h>

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

// The boards as a note-finding page holds them, with the host's part of the
// wiring: the note a board names is shown below it, and its "Training"
// button starts a round of random notes, the next one at every click.
namespace {

class BoardHost : public QWidget
{
public:
    explicit BoardHost(QWidget* board)
        : m_label(new QLabel(this))
    {
        setObjectName("GalleryBoardHost");
        m_label->setObjectName("GalleryBoardNote");
        m_label->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 6);
        // The board arrives without a parent; adding it to the installed layout makes it a child
        // of the host, which deletes it in its own destructor.
        layout->addWidget(board);
        layout->addWidget(m_label);
        layout->addStretch(1);
        m_label->setText(tr("Click a place on the board."));
    }

    void showNote(const QString& note, int accidental)
    {
        const QString text = Gallery::writtenNote(note, accidental);
        m_label->setText(text);
        Gallery::status(text);
    }

    // Empty outside a training round. It holds a bare board pointer, which stays valid because the
    // board is the host's child.
    std::function<void()> nextNote;

protected:
    // In training the board leaves presses to its page: here, the next note.
    void mousePressEvent(QMouseEvent*) override
    {
        // Calling an empty std::function throws, so a press outside training has to stop here.
        if (nextNote)
            nextNote();
    }

private:
    QLabel* m_label;
};

// Board must offer the three signals and two slots named below; they are bound by member pointer,
// so a class lacking one fails to compile.
template <typename Board>
QWidget* stringBoard(const char* title)
{
    auto* board = new Board(nullptr);
    auto* host = new BoardHost(board);
    host->setWindowTitle(QString::fromUtf8(title));
    QObject::connect(board, &Board::noteChanged, host, &BoardHost::showNote);
    // Training is switched on before the first note is asked for, and later presses only ask for
    // the next one.
    QObject::connect(board, &Board::traningSelected, host, [board, host] {
        board->slotSetInTraining(true);
        board->slotNextNote();
        host->nextNote = [board] { board->slotNextNote(); };
    });
    QObject::connect(board, &Board::findNoteSelected, host, [board, host] {
        board->slotSetInTraining(false);
        host->nextNote = nullptr;
    });
    host->resize(800, 230);
    return host;
}

QWidget* pianoBoard()
{
    auto* board = new QMMusic::PianoBoard(nullptr);
    auto* host = new BoardHost(board);
    host->setWindowTitle(QObject::tr("Piano keyboard"));
    QObject::connect(board, &QMMusic::PianoBoard::noteChanged, host, &BoardHost::showNote);
    host->resize(800, 230);
    return host;
}

} // namespace

GALLERY_ENTRY("board-violin", "Violin board", [] { return stringBoard<QMMusic::ViolinBoard>("Violin board"); });
GALLERY_ENTRY("board-guitar", "Guitar board", [] { return stringBoard<QMMusic::GuitarBoard>("Guitar board"); });
GALLERY_ENTRY("board-piano", "Piano keyboard", pianoBoard);
GALLERY_ENTRY("board-ukulele", "Ukulele board", [] { return stringBoard<QMMusic::UkuleleBoard>("Ukulele board"); });
GALLERY_ENTRY("board-mandolin", "Mandolin board", [] { return stringBoard<QMMusic::MandolinBoard>("Mandolin board"); });
GALLERY_ENTRY("board-balalaika", "Balalaika board", [] { return stringBoard<QMMusic::BalalaikaBoard>("Balalaika board"); });
GALLERY_ENTRY("board-banjo", "Banjo board", [] { return stringBoard<QMMusic::BanjoBoard>("Banjo board"); });
GALLERY_ENTRY("board-bass", "Bass board", [] { return stringBoard<QMMusic::BassBoard>("Bass board"); });
