/*
 * Supplies the violin's note table and note names to BoardBase; noteAt() answers a position from
 * the table.
 */
#include "ViolinBoard.h"

namespace QMMusic {

namespace {
// Generated from boards/Violin.csv, which the picture generator reads too.
const BoardPoint violinTable[] = {
#include <QMMusic/ViolinBoardTable.inc>
};
} // namespace

ViolinBoard::ViolinBoard(QWidget* parent)
    : BoardBase("Violin", parent)
{
    // Called here because a virtual call in the base constructor would not reach this override.
    initNotes();
    initOverlayPaths();
}

ViolinBoard::~ViolinBoard() = default;

QString ViolinBoard::noteAt(int x, int y)
{
    return noteFromTable(violinTable, x, y);
}

void ViolinBoard::initNotes()
{
    // Sharps are written with "d" here and with "#" in the training list: Gd3 and G3# are the same
    // note. Both lists hold the same 29 notes, so a new one belongs in both.
    overlayNames = QList<QString>{
        "A3",  "A4",  "A5",  "Ad3", "Ad4", "Ad5", "B3",  "B4",  "B5",  "C4",
        "C5",  "Cd4", "Cd5", "D4",  "D5",  "Dd4", "Dd5", "E4",  "E5",  "F4",
        "F5",  "Fd4", "Fd5", "G3",  "G4",  "G5",  "Gd3", "Gd4", "Gd5",
    };
    trainingNotes << "C4" << "C5" << "D4" << "D5" << "E4" << "E5" << "F4" << "F5" << "G3"
                  << "G4" << "G5" << "A3" << "A4" << "A5" << "B3" << "B4" << "B5"
                  << "G3#" << "G4#" << "G5#" << "A3#" << "A4#" << "A5#" << "C4#" << "C5#"
                  << "D4#" << "D5#" << "F4#" << "F5#";
}

} // namespace QMMusic
