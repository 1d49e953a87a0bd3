/*
 * Turns a point on the mandolin's neck into a note name through a generated table, and lists the
 * board's notes in two spellings. The constructor fills those lists before it sets up the overlay
 * paths.
 */
#include "MandolinBoard.h"

namespace QMMusic {

namespace {
// Generated from boards/Mandolin.csv, which the picture generator reads too.
const BoardPoint mandolinTable[] = {
#include <QMMusic/MandolinBoardTable.inc>
};
} // namespace

MandolinBoard::MandolinBoard(QWidget* parent)
    : BoardBase("Mandolin", parent)
{
    // During construction this virtual call runs MandolinBoard's own version, even when the object
    // is of a derived class.
    initNotes();
    initOverlayPaths();
}

MandolinBoard::~MandolinBoard() = default;

QString MandolinBoard::noteAt(int x, int y)
{
    return noteFromTable(mandolinTable, x, y);
}

void MandolinBoard::initNotes()
{
    // Here a "d" marks a sharp: "Ad3" is the note that trainingNotes spells "A3#". Both lists hold
    // the same notes in the same order.
    overlayNames = QList<QString>{
        "A3", "A4", "A5", "A6", "Ad3", "Ad4", "Ad5", "B3", "B4", "B5", "C4", "C5", "C6", "Cd4",
        "Cd5", "Cd6", "D4", "D5", "D6", "Dd4", "Dd5", "Dd6", "E4", "E5", "E6", "F4", "F5", "F6",
        "Fd4", "Fd5", "Fd6", "G3", "G4", "G5", "G6", "Gd3", "Gd4", "Gd5", "Gd6",
    };
    // These names are appended, not assigned, so a second call would double the list.
    trainingNotes << "A3" << "A4" << "A5" << "A6" << "A3#" << "A4#" << "A5#" << "B3" << "B4"
                  << "B5" << "C4" << "C5" << "C6" << "C4#" << "C5#" << "C6#" << "D4" << "D5"
                  << "D6" << "D4#" << "D5#" << "D6#" << "E4" << "E5" << "E6" << "F4" << "F5"
                  << "F6" << "F4#" << "F5#" << "F6#" << "G3" << "G4" << "G5" << "G6" << "G3#"
                  << "G4#" << "G5#" << "G6#";
}

} // namespace QMMusic
