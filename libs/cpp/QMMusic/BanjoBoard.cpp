/*
 * Maps points on the banjo's neck to notes through a generated table, and gives the base class the
 * note names to work with.
 */
#include "BanjoBoard.h"

namespace QMMusic {

namespace {
// Generated from boards/Banjo.csv, which the picture generator reads too.
const BoardPoint banjoTable[] = {
#include <QMMusic/BanjoBoardTable.inc>
};
} // namespace

BanjoBoard::BanjoBoard(QWidget* parent)
    : BoardBase("Banjo", parent)
{
    // Inside a constructor this reaches the version in this class, and the names are in place
    // before the overlay paths are set up.
    initNotes();
    initOverlayPaths();
}

BanjoBoard::~BanjoBoard() = default;

QString BanjoBoard::noteAt(int x, int y)
{
    return noteFromTable(banjoTable, x, y);
}

void BanjoBoard::initNotes()
{
    // The same notes in the same order as the training list; "Ad3" here is "A3#" there.
    overlayNames = QList<QString>{
        "A3", "A4", "A5", "Ad3", "Ad4", "Ad5", "B3", "B4", "B5", "C4", "C5", "C6", "Cd4", "Cd5",
        "D3", "D4", "D5", "Dd3", "Dd4", "Dd5", "E3", "E4", "E5", "F3", "F4", "F5", "Fd3",
        "Fd4", "Fd5", "G3", "G4", "G5", "Gd3", "Gd4", "Gd5",
    };
    // Appends, so this may run only once per board.
    trainingNotes << "A3" << "A4" << "A5" << "A3#" << "A4#" << "A5#" << "B3" << "B4" << "B5"
                  << "C4" << "C5" << "C6" << "C4#" << "C5#" << "D3" << "D4" << "D5"
                  << "D3#" << "D4#" << "D5#" << "E3" << "E4" << "E5" << "F3" << "F4" << "F5"
                  << "F3#" << "F4#" << "F5#" << "G3" << "G4" << "G5" << "G3#" << "G4#" << "G5#";
}

} // namespace QMMusic
