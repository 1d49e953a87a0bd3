/*
 * Creates the staff and the keyboard without parents and hands both to buildNoteFindingPage, so
 * they must exist before that call.
 */
#include "PianoMarendel.h"

#include "PianoBoard.h"
#include "DecoratedNotesWidget.h"
#include "NoteFindingPage.h"

namespace QMMusic {

PianoMarendel::PianoMarendel(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
{
    decoratedNotesWidget = new DecoratedNotesWidget(nullptr);
    board = new PianoBoard(nullptr);
    buildNoteFindingPage(this, QStringLiteral("piano"), decoratedNotesWidget, board, false);
}

PianoMarendel::~PianoMarendel() = default;

} // namespace QMMusic
