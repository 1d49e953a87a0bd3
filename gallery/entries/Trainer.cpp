/*
 * Builds three gallery entries: a notes trainer, a staff with a page selector and mode buttons,
 * and a report filled with fixed sample results. In both hosts the widget's needNextNote signal
 * leads to randomNote, which draws from the host's m_notes; the result goes back through the
 * widget's own setter, and only then is the line of text rewritten. The staff host swaps its
 * widget for each page, so showPage replaces m_widget and m_notes together, and the handlers read
 * both at the moment they run.
 */
#include "../GalleryEntry.h"

#include <QMMusic/DecoratedNotesWidget.h>
#include <QMMusic/NotesLernReportDialog.h>
#include <QMMusic/NotesTrainerWidget.h>
#include <QMMusic/StaffGeometry.h>
#include <QMMusic/StaffPositionTable.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

// The notes trainer and the decorated staff as a note-finding page hosts
// them. The host plays the board's side: asked for the next note, it picks
// one of the instrument's notes at random (sharp or natural, as a board
// announces them), names it in a line below and hands it straight back.
namespace {

// Matches the lower-cased argument against the table's names, so "Guitar" and "guitar" give the
// same list. A name without a row gives an empty list. Repeated notes stay in the list and are
// then drawn more often.
QStringList instrumentNotes(const QString& instrument)
{
    QStringList notes;
    for (const QMMusic::StaffPositionRow& row : QMMusic::staffPositionTable())
        if (instrument.toLower() == QLatin1String(row.instrument))
            for (const QMMusic::StaffPosition& entry : row.entries)
                notes << QString::fromLatin1(entry.note);
    return notes;
}

// A note as the board would ask for it; E and B have no sharp of their own.
std::pair<QString, int> randomNote(const QStringList& notes)
{
    // The draw runs from 0 to size - 1, so the list must hold at least one note.
    const QString note = notes.at(QRandomGenerator::global()->bounded(notes.size()));
    const bool canSharpen = note.at(0) != 'E' && note.at(0) != 'B';
    // The && binds tighter than the ?:, so F comes out sharp (1) about half the time, while E
    // skips the second draw and stays natural (0).
    return {note, canSharpen && QRandomGenerator::global()->bounded(2) ? 1 : 0};
}

// The sign of accidental picks the suffix: C with 1 gets a sharp sign, with -1 a flat sign, and
// with 0 stays a plain C.
QString spoken(const QString& note, int accidental)
{
    return note + (accidental > 0 ? QString(QChar(0x266F)) : accidental < 0 ? QString(QChar(0x266D)) : QString());
}

class TrainerHost : public QWidget
{
public:
    TrainerHost()
        : m_trainer(new QMMusic::NotesTrainerWidget)
        , m_asked(new QLabel)
        , m_notes(instrumentNotes("guitar"))
    {
        setObjectName("GalleryTrainerHost");
        setWindowTitle(tr("Notes trainer"));
        m_asked->setObjectName("GalleryTrainerNote");
        m_asked->setAlignment(Qt::AlignCenter);
        m_asked->setText(tr("Press Start; name each note shown here on the keys."));

        auto* layout = new QVBoxLayout(this);
        // Adding the widgets to the host's layout makes the host their parent and owner. The
        // stretch of 1 gives the trainer the spare height.
        layout->addWidget(m_trainer, 1);
        layout->addWidget(m_asked);

        connect(m_trainer, &QMMusic::NotesTrainerWidget::needNextNote, this, [this] {
            const auto next = randomNote(m_notes);
            // The widget and the text must use the same draw, hence one stored pair; a second call
            // of randomNote could name another note.
            m_trainer->setNote(next.first, next.second);
            m_asked->setText(tr("Which key is %1?").arg(spoken(next.first, next.second)));
        });
        connect(m_trainer, &QMMusic::NotesTrainerWidget::trainingStarted, this, [this](bool started) {
            Gallery::status(tr("trainingStarted(%1)").arg(started ? "true" : "false"));
            // Only a stop writes here; during a run the line belongs to the needNextNote handler.
            if (!started)
                m_asked->setText(tr("Stopped; \"Full Report\" lists every key answered."));
        });
        resize(460, 420);
    }

private:
    QMMusic::NotesTrainerWidget* m_trainer;
    QLabel* m_asked;
    QStringList m_notes;
};

class DecoratedStaffHost : public QWidget
{
public:
    DecoratedStaffHost()
        : m_pages(new QComboBox)
        , m_findNote(new QPushButton(tr("Find Note")))
        , m_training(new QPushButton(tr("Training")))
        , m_line(new QLabel)
        , m_staffRow(new QVBoxLayout)
    {
        setObjectName("GalleryDecoratedHost");
        setWindowTitle(tr("Decorated staff"));
        m_line->setObjectName("GalleryTrainerNote");
        m_line->setAlignment(Qt::AlignCenter);
        for (const QMMusic::StaffGeometry& geometry : QMMusic::staffGeometries())
            m_pages->addItem(QString::fromLatin1(geometry.instrument));
        m_findNote->setCheckable(true);
        m_training->setCheckable(true);
        // Auto-exclusive buttons uncheck each other only among siblings, so both have to end up
        // under the same parent, as they do through the controls layout.
        m_findNote->setAutoExclusive(true);
        m_training->setAutoExclusive(true);
        m_findNote->setChecked(true);
        auto* pick = new QPushButton(tr("Pick a note as the board would"));

        auto* controls = new QHBoxLayout;
        controls->addWidget(new QLabel(tr("Page")));
        controls->addWidget(m_pages);
        controls->addSpacing(24);
        controls->addWidget(m_findNote);
        controls->addWidget(m_training);
        controls->addSpacing(24);
        controls->addWidget(pick);
        controls->addStretch(1);

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(controls);
        layout->addLayout(m_staffRow, 1);
        layout->addWidget(m_line);

        // Connected after the combo box is filled, because adding the first item already changes
        // the current text and would run showPage too early.
        connect(m_pages, &QComboBox::currentTextChanged, this, &DecoratedStaffHost::showPage);
        // Uses clicked, which setChecked does not emit, so the checks set from code below never
        // switch the mode. m_widget is read at the click, so the handler keeps working after a
        // page change.
        connect(m_training, &QPushButton::clicked, this, [this] { m_widget->slotSetTraningMode(); });
        connect(m_findNote, &QPushButton::clicked, this, [this] {
            // As a page does: a run in progress keeps the trainer on show.
            if (m_widget->isTrainingRunning()) {
                // The click has already moved the check mark to Find Note; this puts it back on
                // Training to match what the widget still shows.
                m_training->setChecked(true);
                m_line->setText(tr("Please, stop the training to be able to do other actions."));
                return;
            }
            m_widget->slotSetFindNoteMode();
        });
        connect(pick, &QPushButton::clicked, this, [this] { deliverNote(); });
        // Creates the first staff widget; until this call m_widget is null.
        showPage(m_pages->currentText());
        resize(820, 620);
    }

private:
    // The setters take effect at the staff's next resize, so another page
    // gets a new widget, configured before it is first laid out.
    void showPage(const QString& page)
    {
        // The null test is for the first call, made from the constructor. A running training
        // blocks the swap, since deleting the widget would end the run.
        if (m_widget && m_widget->isTrainingRunning()) {
            m_line->setText(tr("Please, stop the training to be able to do other actions."));
            return;
        }
        // Deleting the old widget also takes it out of m_staffRow and drops its connections, which
        // is why they are all made again below. On the first call the pointer is null and delete
        // does nothing.
        delete m_widget;
        m_widget = new QMMusic::DecoratedNotesWidget;
        QMMusic::applyStaffGeometry(m_widget, QMMusic::staffGeometry(page));
        m_staffRow->addWidget(m_widget);
        // The new widget has not been told to enter training mode, so the buttons go back to Find
        // Note as well.
        m_findNote->setChecked(true);
        // Must follow the page, or deliverNote would draw notes of the previous instrument.
        m_notes = instrumentNotes(page);

        connect(m_widget, &QMMusic::DecoratedNotesWidget::noteChanged, this,
                [this](const QString& note, int accidental) {
                    m_line->setText(Gallery::writtenNote(note, accidental));
                });
        connect(m_widget, &QMMusic::DecoratedNotesWidget::needNextNote, this, [this] { deliverNote(); });
        connect(m_widget, &QMMusic::DecoratedNotesWidget::trainingStarted, this, [](bool started) {
            Gallery::status(QStringLiteral("trainingStarted(%1)").arg(started ? "true" : "false"));
        });
        m_line->setText(tr("Move over the staff, or choose Training and press Start."));
    }

    // Serves both the pick button and the widget's needNextNote. The text is set after
    // slotShowNote, so it stands even if that call emits noteChanged, whose handler writes to the
    // same line.
    void deliverNote()
    {
        const auto next = randomNote(m_notes);
        m_widget->slotShowNote(next.first, next.second);
        m_line->setText(tr("The board shows %1").arg(spoken(next.first, next.second)));
    }

    QComboBox* m_pages;
    QPushButton* m_findNote;
    QPushButton* m_training;
    QLabel* m_line;
    QVBoxLayout* m_staffRow;
    // Null only until the constructor calls showPage; the button handlers rely on that and do not
    // test it.
    QMMusic::DecoratedNotesWidget* m_widget = nullptr;
    QStringList m_notes;
};

} // namespace

GALLERY_ENTRY("trainer", "Notes trainer", [] { return new TrainerHost; });
GALLERY_ENTRY("staff-decorated", "Decorated staff: the staff and the notes trainer", [] {
    return new DecoratedStaffHost;
});
// QMap sorts by key, so the dialog gets A, A#, B, C, C#, E, F# whatever the order written here;
// notes such as D and G have no result at all.
GALLERY_ENTRY("trainer-report", "Notes trainer report", []() -> QWidget* {
    const QMap<QString, QPoint> results{{"C", {5, 1}}, {"C#", {0, 3}}, {"E", {4, 0}}, {"F#", {2, 2}},
                                        {"A", {3, 1}}, {"A#", {1, 4}}, {"B", {6, 0}}};
    return new QMMusic::NotesLernReportDialog(results, nullptr);
});
