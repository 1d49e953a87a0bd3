#include "DecoratedNotesWidget.h"

#include "NotesTrainerWidget.h"
#include "NotesWidget.h"

#include <QBoxLayout>
#include <QEvent>

namespace QMMusic {

namespace {

const QSize kLeast(400, 230);

} // namespace

DecoratedNotesWidget::DecoratedNotesWidget(QWidget* parent)
    : QFrame(parent)
{
    // Low enough that a note-finding page, board and promotion bar included,
    // fits a 1366 x 768 screen at 125 %; the staff scales to its height.
    // The trainer needs more: see event().
    setMinimumSize(kLeast);
    setObjectName("DecoratedNotesWidget");

    // Direct connections throughout: a trainer's request for the next note
    // comes back through the board into setNote before the trainer goes on.
    trainerWidget = new NotesTrainerWidget(nullptr);
    connect(trainerWidget, &NotesTrainerWidget::needNextNote, this, &DecoratedNotesWidget::needNextNote,
            Qt::DirectConnection);
    connect(trainerWidget, &NotesTrainerWidget::trainingStarted, this, &DecoratedNotesWidget::trainingStarted,
            Qt::DirectConnection);

    notesWidget = new NotesWidget(nullptr);
    connect(notesWidget, &NotesWidget::noteChanged, this, &DecoratedNotesWidget::noteChanged,
            Qt::DirectConnection);

    trainerWidget->hide();

    auto* layout = new QBoxLayout(QBoxLayout::TopToBottom);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(15);
    layout->addWidget(notesWidget);
    layout->addWidget(trainerWidget);
    setLayout(layout);
}

DecoratedNotesWidget::~DecoratedNotesWidget() = default;

bool DecoratedNotesWidget::event(QEvent* event)
{
    // A set minimum stands for the widget's whole least size, the layout's
    // notwithstanding: the trainer, which needs more height than the staff,
    // was squeezed below its own least size, its labels cut and its keys
    // overlapping, wherever the page was given only the set minimum. The
    // minimum follows what the child on show needs.
    if (event->type() == QEvent::LayoutRequest && layout()) {
        const QSize least = kLeast.expandedTo(layout()->totalMinimumSize());
        if (least != minimumSize())
            setMinimumSize(least);
    }
    return QFrame::event(event);
}

bool DecoratedNotesWidget::isTrainingRunning() const { return trainerWidget->isStarted(); }

void DecoratedNotesWidget::setScale(const float& value) { notesWidget->setScale(value); }
void DecoratedNotesWidget::setFirstLine(const int& value) { notesWidget->setFirstLine(value); }
void DecoratedNotesWidget::setLinesCount(const int& value) { notesWidget->setLinesCount(value); }
void DecoratedNotesWidget::setLinesOffset(const int& value) { notesWidget->setLinesOffset(value); }
void DecoratedNotesWidget::setHideBassStaff(bool hide) { notesWidget->setHideBassStaff(hide); }
void DecoratedNotesWidget::setHideTrebleStaff(bool hide) { notesWidget->setHideTrebleStaff(hide); }
void DecoratedNotesWidget::setInstrument(const QString& name) { notesWidget->setInstrument(name); }

void DecoratedNotesWidget::slotShowNote(const QString& note, int accidental)
{
    // Shown on the staff even while it is hidden, and always handed to the
    // trainer, whose note follows every note the board shows.
    notesWidget->slotShowNote(note, accidental);
    trainerWidget->setNote(note, accidental);
}

void DecoratedNotesWidget::slotSetTraningMode()
{
    if (trainerWidget->isVisible())
        return;
    notesWidget->hide();
    trainerWidget->show();
}

void DecoratedNotesWidget::slotSetFindNoteMode()
{
    if (notesWidget->isVisible())
        return;
    trainerWidget->hide();
    notesWidget->show();
}

} // namespace QMMusic
