/*
 * Joins a staff widget and a violin board into one page through the shared note-finding helpers,
 * and passes mode changes on to them.
 */
#include "ViolinMarendel.h"

#include "ViolinBoard.h"
#include "DecoratedNotesWidget.h"
#include "NoteFindingPage.h"

namespace QMMusic {

ViolinMarendel::ViolinMarendel(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
{
    // Both parts must exist before the page is built from them.
    decoratedNotesWidget = new DecoratedNotesWidget(nullptr);
    board = new ViolinBoard(nullptr);
    buildNoteFindingPage(this, QStringLiteral("violin"), decoratedNotesWidget, board, true);
}

ViolinMarendel::~ViolinMarendel() = default;

void ViolinMarendel::slotSetFindNoteMode() { requestFindNoteMode(this, decoratedNotesWidget, board); }

void ViolinMarendel::slotSetTraningMode() { decoratedNotesWidget->slotSetTraningMode(); }

} // namespace QMMusic
