// The banjo page end to end: notes travelling between the real board and the
// staff, the two modes and the refusal to leave training during a run, and a
// training run judged against the notes the board picks.

#include "AppTestMain.h"
#include "MessageLog.h"
#include "ModalDriver.h"

#include <QMMusic/BanjoBoard.h>
#include <QMMusic/BanjoMarendel.h>
#include <QMMusic/DecoratedNotesWidget.h>
#include <QMMusic/NotesLernStatistic.h>
#include <QMMusic/NotesTrainerWidget.h>
#include <QMMusic/NotesWidget.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

using QMMusic::BanjoBoard;
using QMMusic::BanjoMarendel;
using QMMusic::NotesTrainerWidget;
using QMMusic::NotesWidget;

namespace {

// The widgets are looked up in the page once, while the struct is being built. Members are
// initialised in the order they are declared, so page has to stay first: the four lookups below
// search its children. The page owns the widgets, and a lookup that finds nothing leaves a null
// pointer, which the first test checks for all four.
struct Page
{
    std::unique_ptr<BanjoMarendel> page{new BanjoMarendel(nullptr)};
    BanjoBoard* board = page->findChild<BanjoBoard*>();
    QMMusic::DecoratedNotesWidget* decorated = page->findChild<QMMusic::DecoratedNotesWidget*>();
    NotesWidget* staff = page->findChild<NotesWidget*>();
    NotesTrainerWidget* trainer = page->findChild<NotesTrainerWidget*>();

    // The tests depend on the wait for exposure: isVisible() is true only for a widget whose
    // window has been shown, and pictures and mouse positions need the laid-out size.
    bool show()
    {
        page->resize(1000, 700);
        page->show();
        return QTest::qWaitForWindowExposed(page.get());
    }
    QPushButton* boardButton(const QString& text) const
    {
        for (QPushButton* button : board->findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    QPushButton* startButton() const { return trainer->findChild<QPushButton*>("RoundButton"); }
    QMMusic::NotesLernStatistic* score() const { return trainer->findChild<QMMusic::NotesLernStatistic*>(); }
    // The trainer key whose caption begins with the letter, plus "#" for a sharp.
    QPushButton* key(const QString& note, int accidental) const
    {
        // The line break closes the name, so a natural does not match the key of its sharp: "G3"
        // with accidental 0 looks for "G\n", with accidental 1 for "G#\n". left(1) drops the
        // octave, which plays no part in the search.
        const QString caption = note.left(1) + (accidental > 0 ? "#" : "") + "\n";
        for (QPushButton* button : trainer->findChildren<QPushButton*>())
            if (button->text().startsWith(caption))
                return button;
        return nullptr;
    }
    // A place on the neck that names a note, searched across the board.
    QPoint notePlace() const
    {
        // The scan begins a third of the way in from the left and the top, goes row by row in
        // steps of 3 pixels and stops at the first place with a note. A null point is returned
        // when no place is found, so callers can test the result with isNull().
        for (int y = board->height() / 3; y < board->height(); y += 3)
            for (int x = board->width() / 3; x < board->width(); x += 3)
                if (!board->noteAt(x, y).isEmpty())
                    return QPoint(x, y);
        return QPoint();
    }
};

void hover(NotesWidget* staff, const QPoint& at)
{
    // The event carries no button, so it is a plain hover and not a drag. sendEvent() delivers it
    // before returning, and repaint() paints at once instead of waiting for the event loop, so a
    // caller can read its spies and grab pictures right afterwards.
    QMouseEvent move(QEvent::MouseMove, at, staff->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(staff, &move);
    staff->repaint();
}

} // namespace

// Each slot builds a Page of its own, so no mode, note or running training is carried from one
// test into the next.
class tst_BanjoMarendel : public QObject
{
    Q_OBJECT
private slots:
    void startsWithTheStaffAndTheBoard();
    void boardClickNamesTheNoteOnTheStaffAndTheTrainer();
    void hoveringTheStaffMovesTheBoardsOverlay();
    void trainingThenFindNoteWithoutARunNeedsNoBox();
    void findNoteIsRefusedDuringARun();
    void trainingRunAgainstTheBoard();
};

void tst_BanjoMarendel::startsWithTheStaffAndTheBoard()
{
    Page p;
    QVERIFY(p.board && p.decorated && p.staff && p.trainer);
    QVERIFY(p.show());
    QVERIFY(p.staff->isVisible());
    QVERIFY(!p.trainer->isVisible());
    QVERIFY(p.boardButton("Find Note")->isChecked());
    QVERIFY(!p.board->isInTraining());
}

void tst_BanjoMarendel::boardClickNamesTheNoteOnTheStaffAndTheTrainer()
{
    Page p;
    QVERIFY(p.show());
    const QPoint at = p.notePlace();
    QVERIFY(!at.isNull());
    // The board spells a sharp after the octave ("G3#") and announces it as
    // the plain note with accidental 1.
    const QString boardNote = p.board->noteAt(at.x(), at.y());
    const bool sharp = boardNote.endsWith('#');
    // Takes the letter and a one-digit octave: "G3#" gives "G3" with sharp true, "G3" stays as it
    // is with sharp false.
    const QString note = boardNote.left(2);
    QSignalSpy fromBoard(p.board, &BanjoBoard::noteChanged);
    // The note reaches the staff and the hidden trainer; a press prints
    // nothing.
    const MessageLog log;
    QTest::mousePress(p.board, Qt::LeftButton, {}, at);
    QCOMPARE(log.messages(), QStringList());
    QCOMPARE(fromBoard.count(), 1);
    QCOMPARE(fromBoard.at(0).at(0).toString(), note);
    QCOMPARE(fromBoard.at(0).at(1).toInt(), sharp ? 1 : 0);

    const QString text = p.staff->findChild<QLabel*>("NoteLabel")->text();
    // The label puts the sign in front of the note, unlike the board: a press on "G3#" must show
    // "#G3", together with the syllable "sol" for its letter.
    QVERIFY2(text.contains((sharp ? "#" : "") + note), qPrintable(text));
    static const QMap<QChar, QString> syllables = {{'C', "do"}, {'D', "re"}, {'E', "mi"}, {'F', "fa"},
                                                   {'G', "sol"}, {'A', "la"}, {'B', "si"}};
    QVERIFY2(text.contains(syllables.value(note.at(0))), qPrintable(text));
}

void tst_BanjoMarendel::hoveringTheStaffMovesTheBoardsOverlay()
{
    Page p;
    QVERIFY(p.show());
    BanjoBoard reference(nullptr);
    // The pictures are compared pixel by pixel further down, so the reference must have the size
    // of the page's board.
    reference.resize(p.board->size());
    // Both sides of each comparison are converted to one format, because QImage's == treats images
    // of different formats as different even when they look the same.
    const QImage untouched = p.board->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QSignalSpy fromStaff(p.staff, &NotesWidget::noteChanged);
    hover(p.staff, QPoint(p.staff->width() / 2, p.staff->height() / 2));
    QCOMPARE(fromStaff.count(), 1);
    const QString note = fromStaff.at(0).at(0).toString();
    const int accidental = fromStaff.at(0).at(1).toInt();
    // The board shows exactly what it shows for that note given directly.
    reference.slotSetNote(note, accidental);
    const QImage shown = p.board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown, reference.grab().toImage().convertToFormat(QImage::Format_RGB32));
    // Without this check the test would also pass if neither board drew an overlay, as the two
    // pictures would then be equal too.
    QVERIFY2(shown != untouched, qPrintable(note));
}

void tst_BanjoMarendel::trainingThenFindNoteWithoutARunNeedsNoBox()
{
    Page p;
    QVERIFY(p.show());
    QTest::mouseClick(p.boardButton("Training"), Qt::LeftButton);
    QVERIFY(p.trainer->isVisible());
    QVERIFY(!p.staff->isVisible());

    // The watch is set before the click, so that a box opened by the click is met. QFAIL inside
    // the lambda leaves only the lambda; the failure is recorded and the test goes on.
    QPointer<QTimer> watch = whenModal([](QWidget* box) { QFAIL(qPrintable("a box: " + box->windowTitle())); },
                                       nullptr, 300);
    QTest::mouseClick(p.boardButton("Find Note"), Qt::LeftButton);
    QVERIFY(p.staff->isVisible());
    QVERIFY(!p.trainer->isVisible());
    QVERIFY(p.boardButton("Find Note")->isChecked());
    QTest::qWait(350);
    // The QPointer turns null if the timer has been destroyed by now, and deleting null does
    // nothing.
    delete watch;
}

void tst_BanjoMarendel::findNoteIsRefusedDuringARun()
{
    Page p;
    QVERIFY(p.show());
    QTest::mouseClick(p.boardButton("Training"), Qt::LeftButton);
    QTest::mouseClick(p.startButton(), Qt::LeftButton);
    QVERIFY(p.decorated->isTrainingRunning());

    QString title, text;
    QStringList buttons;
    // The callback must be in place before the click: title and text are compared as soon as the
    // click returns, so the box has to be met and closed while the click is still being handled.
    whenModal([&](QWidget* box) {
        title = box->windowTitle();
        for (QLabel* label : box->findChildren<QLabel*>())
            text += label->text();
        for (QPushButton* button : box->findChildren<QPushButton*>())
            buttons << button->text();
        // The close is queued, so it runs after this callback has returned. With the box as
        // context object it is dropped if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->close(); });
    });
    QTest::mouseClick(p.boardButton("Find Note"), Qt::LeftButton);
    QCOMPARE(title, QString("Info"));
    QVERIFY2(text.contains("Please, stop the training to be able to do other actions."), qPrintable(text));
    QCOMPARE(buttons.size(), 1);
    // The click checks "Find Note" by itself, since the buttons exclude each other, so a refusal
    // also has to move the check back to "Training".
    QVERIFY(p.boardButton("Training")->isChecked());
    QVERIFY(!p.boardButton("Find Note")->isChecked());
    QVERIFY(p.trainer->isVisible());
    QVERIFY(p.decorated->isTrainingRunning());
    QVERIFY(p.board->isInTraining());

    // After Stop the same click switches back.
    QTest::mouseClick(p.startButton(), Qt::LeftButton);
    QVERIFY(!p.board->isInTraining());
    QTest::mouseClick(p.boardButton("Find Note"), Qt::LeftButton);
    QVERIFY(p.staff->isVisible());
    QVERIFY(!p.trainer->isVisible());
}

void tst_BanjoMarendel::trainingRunAgainstTheBoard()
{
    Page p;
    QVERIFY(p.show());
    QTest::mouseClick(p.boardButton("Training"), Qt::LeftButton);
    // The spy is attached after the switch to training, so the one signal expected below is the
    // first note of the run.
    QSignalSpy picked(p.board, &BanjoBoard::noteChanged);
    const MessageLog log;
    QTest::mouseClick(p.startButton(), Qt::LeftButton);
    QVERIFY(p.board->isInTraining());
    QCOMPARE(picked.count(), 1);

    // Right on the key that names the board's last note, wrong on another;
    // each answer brings the next note before the key's slot ends.
    for (int round = 0; round < 4; ++round) {
        const QString note = picked.last().at(0).toString();
        const int accidental = picked.last().at(1).toInt();
        // Rounds 0 and 2 answer right, rounds 1 and 3 wrong, so both counters are seen to move and
        // to stay still.
        const bool answerRight = round % 2 == 0;
        QPushButton* key = p.key(note, accidental);
        QVERIFY2(key, qPrintable(note));
        // The wrong key has another letter than the note: D for any C, sharp or not, and C for
        // everything else. For "G3" with accidental 1 the right key is G# and the wrong one C.
        if (!answerRight)
            key = p.key(note.at(0) == 'C' ? "D" : "C", 0);
        const int right = p.score()->rightCount();
        const int wrong = p.score()->wrongCount();
        const int before = picked.count();
        QTest::mouseClick(key, Qt::LeftButton);
        QCOMPARE(picked.count(), before + 1);
        QCOMPARE(p.score()->rightCount(), right + (answerRight ? 1 : 0));
        QCOMPARE(p.score()->wrongCount(), wrong + (answerRight ? 0 : 1));
    }
    // In training the board takes no clicks.
    const int before = picked.count();
    // notePlace() gives a point that does name a note, so the silence comes from training and not
    // from pressing an empty place.
    QTest::mousePress(p.board, Qt::LeftButton, {}, p.notePlace());
    QCOMPARE(picked.count(), before);
    // A run, its answers and the board's notes print nothing.
    QCOMPARE(log.messages(), QStringList());
}

STRUMVALE_APP_TEST_MAIN(tst_BanjoMarendel)
#include "tst_BanjoMarendel.moc"
