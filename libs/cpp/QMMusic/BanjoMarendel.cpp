/*
 * Joins the banjo board and the notes widget into one note-finding frame and passes mode changes
 * on to them.
 */
#include "BanjoMarendel.h"

#include "BanjoBoard.h"
#include "DecoratedNotesWidget.h"
#include "NoteFindingPage.h"

namespace QMMusic {

BanjoMarendel::BanjoMarendel(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
{
    // Both widgets must exist before the call below, which receives them without a parent.
    decoratedNotesWidget = new DecoratedNotesWidget(nullptr);
    board = new BanjoBoard(nullptr);
    buildNoteFindingPage(this, QStringLiteral("banjo"), decoratedNotesWidget, board, true);
}

BanjoMarendel::~BanjoMarendel() = default;

void BanjoMarendel::slotSetFindNoteMode() { requestFindNoteMode(this, decoratedNotesWidget, board); }

void BanjoMarendel::slotSetTraningMode() { decoratedNotesWidget->slotSetTraningMode(); }

} // namespace QMMusic
