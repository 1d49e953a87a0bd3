#pragma once

#include <QString>

#include <vector>

class QFrame;
class QScrollArea;
class QWidget;

namespace QMMusic {

class BaseMainPage;
class DecoratedNotesWidget;

// The names and pictures of one note-finding page: a board below, the staff
// between two side pictures above. The staff's geometry comes from
// staffGeometry(instrument) (StaffGeometry.h).
struct NoteFindingPageNames
{
    const char* instrument;    // the page's word, lower case: "banjo"
    const char* staffName;     // the decorated staff's object name, or null to keep its own
    const char* rightPicture;  // resource paths of the side pictures
    const char* leftPicture;
    const char* rightLabel;    // the side labels' object names
    const char* leftLabel;
    const char* mainPageName;  // the main page's object name
};

// One row per page: piano, ukulele, guitar, violin, bass, balalaika, banjo,
// mandolin.
const std::vector<NoteFindingPageNames>& noteFindingPages();
// The row of a page's word (any case); the piano's for an unknown word.
const NoteFindingPageNames& noteFindingPage(const QString& instrument);

// Wires and lays out a page whose staff and board the page has just created
// without a parent. A board with the two mode buttons ("Find Note" and
// "Training") is tied to the page's slotSetFindNoteMode() and
// slotSetTraningMode(), and the page is put in find-note mode; a board
// without them (the piano's) is not, and its staff keeps its default lines.
// Every connection is direct, so a trainer key runs through the board and
// back into the trainer before its slot returns.
void buildNoteFindingPage(QFrame* page, const QString& instrument, DecoratedNotesWidget* staff, QWidget* board,
                          bool modeButtons);

// What the "Find Note" button asks for: refused while a training run goes
// on (the board's "Training" button checked again, then the information
// box, the run going on), otherwise the staff replaces the trainer.
void requestFindNoteMode(QWidget* page, DecoratedNotesWidget* staff, QWidget* board);

// Names a main page and puts its promotion bar above its note-finding page,
// which scrolls where the window is smaller than the page's least size.
void layOutNoteFindingMainPage(BaseMainPage* mainPage, const QString& instrument, QWidget* findingPage);
// The scroll area that holds a main page's note-finding page.
QScrollArea* noteFindingArea(const QWidget* mainPage);

} // namespace QMMusic
