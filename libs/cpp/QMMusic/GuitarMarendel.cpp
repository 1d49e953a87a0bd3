/*
 * Creates a staff and a guitar board, has the shared builder lay them out, and forwards mode
 * changes to them.
 */
#include "GuitarMarendel.h"

#include "GuitarBoard.h"
#include "DecoratedNotesWidget.h"
#include "NoteFindingPage.h"

namespace QMMusic {

GuitarMarendel::GuitarMarendel(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
{
    // Both start without a parent and the destructor deletes neither, so they rely on the page
    // layout to adopt them.
    decoratedNotesWidget = new DecoratedNotesWidget(nullptr);
    board = new GuitarBoard(nullptr);
    buildNoteFindingPage(this, QStringLiteral("guitar"), decoratedNotesWidget, board, true);
}

GuitarMarendel::~GuitarMarendel() = default;

void GuitarMarendel::slotSetFindNoteMode() { requestFindNoteMode(this, decoratedNotesWidget, board); }

void GuitarMarendel::slotSetTraningMode() { decoratedNotesWidget->slotSetTraningMode(); }

} // namespace QMMusic
