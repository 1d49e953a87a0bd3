/*
 * Maps points on the balalaika's neck to notes through a generated table, and gives the base class
 * the note names to work with.
 */
#include "BalalaikaBoard.h"

namespace QMMusic {

namespace {
// Generated from boards/Balalaika.csv, which the picture generator reads too.
const BoardPoint balalaikaTable[] = {
#include <QMMusic/BalalaikaBoardTable.inc>
};
} // namespace

BalalaikaBoard::BalalaikaBoard(QWidget* parent)
    : BoardBase("Balalaika", parent)
{
    // Inside a constructor this reaches the version in this class. The names are in place before
    // the overlay paths are set up.
    initNotes();
    initOverlayPaths();
}

BalalaikaBoard::~BalalaikaBoard() = default;

QString BalalaikaBoard::noteAt(int x, int y)
{
    return noteFromTable(balalaikaTable, x, y);
}

void BalalaikaBoard::initNotes()
{
    // Here "d" marks a sharp: "Ad4" is the "A4#" below.
    overlayNames = QList<QString>{
        "A4", "A5", "Ad4", "Ad5", "B4", "B5", "C5", "C6", "Cd5", "Cd6", "D5", "D6", "Dd5",
        "Dd6", "E4", "E5", "E6", "F4", "F5", "Fd4", "Fd5", "G4", "G5", "Gd4", "Gd5",
    };
    // Appends, so a second call would double the list.
    trainingNotes << "A4" << "A5" << "A4#" << "A5#" << "B4" << "B5" << "C5" << "C6" << "C5#"
                  << "C6#" << "D5" << "D6" << "D5#" << "D6#" << "E4" << "E5" << "E6" << "F4"
                  << "F5" << "F4#" << "F5#" << "G4" << "G5" << "G4#" << "G5#";
}

} // namespace QMMusic
