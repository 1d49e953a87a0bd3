/*
 * Pairs a staff with a mandolin board through the shared page builder, and passes later mode
 * changes on to them.
 */
#include "MandolinMarendel.h"

#include "MandolinBoard.h"
#include "DecoratedNotesWidget.h"
#include "NoteFindingPage.h"

namespace QMMusic {

MandolinMarendel::MandolinMarendel(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
{
    // The members are plain pointers that the destructor leaves alone, so both widgets depend on
    // getting a parent during layout.
    decoratedNotesWidget = new DecoratedNotesWidget(nullptr);
    board = new MandolinBoard(nullptr);
    buildNoteFindingPage(this, QStringLiteral("mandolin"), decoratedNotesWidget, board, true);
}

MandolinMarendel::~MandolinMarendel() = default;

// Finding notes involves the staff and the board, whereas training mode below is requested from
// the staff alone.
void MandolinMarendel::slotSetFindNoteMode() { requestFindNoteMode(this, decoratedNotesWidget, board); }

void MandolinMarendel::slotSetTraningMode() { decoratedNotesWidget->slotSetTraningMode(); }

} // namespace QMMusic
