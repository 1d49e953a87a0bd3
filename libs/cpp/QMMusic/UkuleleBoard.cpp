/*
 * Supplies the ukulele's note table and note names to BoardBase; noteAt() answers a position from
 * the table.
 */
#include "UkuleleBoard.h"

namespace QMMusic {

namespace {
// Generated from boards/Ukulele.csv, which the picture generator reads too.
const BoardPoint ukuleleTable[] = {
#include <QMMusic/UkuleleBoardTable.inc>
};
} // namespace

UkuleleBoard::UkuleleBoard(QWidget* parent)
    : BoardBase("Ukulele", parent)
{
    // Called here because a virtual call in the base constructor would not reach this override.
    initNotes();
    initOverlayPaths();
}

UkuleleBoard::~UkuleleBoard() = default;

QString UkuleleBoard::noteAt(int x, int y)
{
    return noteFromTable(ukuleleTable, x, y);
}

void UkuleleBoard::initNotes()
{
    // A "d" marks a sharp here, while the training list writes "#": Cd4 and C4# are the same note.
    // Both lists hold the same 25 notes.
    overlayNames = QList<QString>{
        "C4", "Cd4", "D4", "Dd4", "E4", "F4", "Fd4", "G4", "Gd4", "A4", "Ad4", "B4", "C5",
        "Cd5", "D5", "Dd5", "E5", "F5", "Fd5", "G5", "Gd5", "A5", "Ad5", "B5", "C6",
    };
    trainingNotes << "C4" << "C5" << "C6" << "D4" << "D5" << "E4" << "E5" << "F4" << "F5"
                  << "G4" << "G5" << "A4" << "A5" << "B4" << "B5" << "G4#" << "G5#" << "A4#"
                  << "A5#" << "C4#" << "C5#" << "D4#" << "D5#" << "F4#" << "F5#";
}

} // namespace QMMusic
