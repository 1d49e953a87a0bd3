/*
 * Joins the balalaika board and the notes widget into one note-finding frame and passes mode
 * changes on to them.
 */
#include "BalalaikaMarendel.h"

#include "BalalaikaBoard.h"
#include "DecoratedNotesWidget.h"
#include "NoteFindingPage.h"

namespace QMMusic {

BalalaikaMarendel::BalalaikaMarendel(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
{
    // Both widgets must exist before the call below, which receives them without a parent.
    decoratedNotesWidget = new DecoratedNotesWidget(nullptr);
    board = new BalalaikaBoard(nullptr);
    buildNoteFindingPage(this, QStringLiteral("balalaika"), decoratedNotesWidget, board, true);
}

BalalaikaMarendel::~BalalaikaMarendel() = default;

void BalalaikaMarendel::slotSetFindNoteMode() { requestFindNoteMode(this, decoratedNotesWidget, board); }

void BalalaikaMarendel::slotSetTraningMode() { decoratedNotesWidget->slotSetTraningMode(); }

} // namespace QMMusic
