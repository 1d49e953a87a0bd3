/*
 * Joins a staff widget and a ukulele board into one page through the shared note-finding helpers,
 * and passes mode changes on to them.
 */
#include "UkuleleMarendel.h"

#include "UkuleleBoard.h"
#include "DecoratedNotesWidget.h"
#include "NoteFindingPage.h"

namespace QMMusic {

UkuleleMarendel::UkuleleMarendel(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
{
    // Both parts must exist before the page is built from them.
    decoratedNotesWidget = new DecoratedNotesWidget(nullptr);
    board = new UkuleleBoard(nullptr);
    buildNoteFindingPage(this, QStringLiteral("ukulele"), decoratedNotesWidget, board, true);
}

UkuleleMarendel::~UkuleleMarendel() = default;

void UkuleleMarendel::slotSetFindNoteMode() { requestFindNoteMode(this, decoratedNotesWidget, board); }

void UkuleleMarendel::slotSetTraningMode() { decoratedNotesWidget->slotSetTraningMode(); }

} // namespace QMMusic
