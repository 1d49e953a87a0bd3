/*
 * Joins a staff and a bass neck into one note-finding page. Both are made without a parent and
 * handed to the shared page builder; afterwards the find-note request goes through a shared
 * helper, while training goes straight to the staff.
 */
#include "BassMarendel.h"

#include "BassBoard.h"
#include "DecoratedNotesWidget.h"
#include "NoteFindingPage.h"

namespace QMMusic {

BassMarendel::BassMarendel(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
{
    decoratedNotesWidget = new DecoratedNotesWidget(nullptr);
    board = new BassBoard(nullptr);
    buildNoteFindingPage(this, QStringLiteral("bass"), decoratedNotesWidget, board, true);
}

BassMarendel::~BassMarendel() = default;

void BassMarendel::slotSetFindNoteMode() { requestFindNoteMode(this, decoratedNotesWidget, board); }

void BassMarendel::slotSetTraningMode() { decoratedNotesWidget->slotSetTraningMode(); }

} // namespace QMMusic
