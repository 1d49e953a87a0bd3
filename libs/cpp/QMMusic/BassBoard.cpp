/*
 * Supplies the bass neck's hit table and its two note lists to the shared board. A press goes from
 * the base through noteAt() back to the base's table search.
 */
#include "BassBoard.h"

namespace QMMusic {

namespace {
// Generated from boards/Bass.csv, which the picture generator reads too.
const BoardPoint bassTable[] = {
#include <QMMusic/BassBoardTable.inc>
};
} // namespace

// The base constructor cannot reach initNotes() here and builds its overlay paths from an empty
// list, so they are built again once the names are in.
BassBoard::BassBoard(QWidget* parent)
    : BoardBase("Bass", parent)
{
    initNotes();
    initOverlayPaths();
}

BassBoard::~BassBoard() = default;

QString BassBoard::noteAt(int x, int y)
{
    return noteFromTable(bassTable, x, y);
}

void BassBoard::initNotes()
{
    overlayNames = QList<QString>{
        "A1", "A2", "A3", "Ad1", "Ad2", "Ad3", "B1", "B2", "B3", "C2", "C3", "C4", "Cd2", "Cd3",
        "Cd4", "D2", "D3", "D4", "Dd2", "Dd3", "Dd4", "E1", "E2", "E3", "F1", "F2", "F3", "Fd1",
        "Fd2", "Fd3", "G1", "G2", "G3", "Gd1", "Gd2", "Gd3",
    };
    // Sharps are written "A1#" here but "Ad1" in the overlay names, which are parts of file names.
    trainingNotes << "C2" << "C3" << "C4" << "D2" << "D3" << "D4" << "E1" << "E2" << "E3"
                  << "F1" << "F2" << "F3" << "G1" << "G2" << "G3" << "A1" << "A2" << "A3"
                  << "B1" << "B2" << "B3" << "G1#" << "G2#" << "G3#" << "A1#" << "A2#" << "A3#"
                  << "C2#" << "C3#" << "C4#" << "D2#" << "D3#" << "D4#" << "F1#" << "F2#"
                  << "F3#";
}

} // namespace QMMusic
