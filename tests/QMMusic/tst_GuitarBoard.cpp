/*
 * Checks GuitarBoard against the point table that BoardTestKit reads for "Guitar", and against
 * presses with known results. ProbeGuitar opens state that only a subclass can reach, so tests can
 * compare the key, overlay paths and training notes with what the signal spies and the play
 * recorder saw. Three spellings of a note meet here: "F2#" on the board, "Fd2" as key and in file
 * names, and "F2" with accidental 1 in noteChanged. Press positions equal table coordinates at a
 * width of 800.
 */
#include "AppTestMain.h"
#include "StringBoardChecks.h"

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMusic/BoardBase.h>
#include <QMMusic/GuitarBoard.h>

#include <QButtonGroup>
#include <QPushButton>

using QMMusic::GuitarBoard;

namespace {
class ProbeGuitar : public GuitarBoard
{
public:
    using GuitarBoard::GuitarBoard;
    QString key() const { return currentNote; }
    QMap<QString, QString> paths() const { return overlayPaths; }
    QStringList training() const { return trainingNotes.toList(); }
    QStringList names() const
    {
        QStringList names;
        for (const QString& path : overlayPaths)
            names << path.mid(QString(":/Guitar_").size()).chopped(QString("@2x.png").size());
        return names;
    }
};

const QStringList guitarTuning = {"E4", "B3", "G3", "D3", "A2", "E2"};  // top row first
} // namespace

// The guitar board repeats the framework in a class of its own: its table,
// its lists and every behaviour a note-finding page relies on.
class tst_GuitarBoard : public QObject
{
    Q_OBJECT
private slots:
    void tableMeansWhatItSays();
    void listsHoldTheTableNotes();
    void everyPointNamesItsNote();
    void placesKeepTheirFrets();
    void scanNamesTheTrainingNotes();
    void examples_data();
    void examples();
    void newBoard();
    void pressSetsShowsEmitsAndPlays();
    void trainingIgnoresPresses();
    void nextNoteEmitsATrainingNote();
    void setNote_data();
    void setNote();
    void heightFollowsWidth();
};

void tst_GuitarBoard::tableMeansWhatItSays()
{
    const QVector<BoardTestKit::Point> points = StringBoardChecks::checkedTable("Guitar", guitarTuning);
    // 144 is 6 strings times 24 places. The count per string below is needed as well, because a
    // missing place on one string and an extra one on another would leave the total unchanged.
    QCOMPARE(points.size(), 144);
    // Six strings, each with its open end at both sides and frets 1 to 22.
    QMap<int, int> perString;
    for (const BoardTestKit::Point& p : points)
        ++perString[p.string];
    QCOMPARE(perString.values(), (QList<int>{24, 24, 24, 24, 24, 24}));
}

void tst_GuitarBoard::listsHoldTheTableNotes()
{
    ProbeGuitar board;
    StringBoardChecks::listsHoldTheTableNotes(BoardTestKit::readPoints("Guitar"), board.names(),
                                              board.training());
    for (auto it = board.paths().cbegin(); it != board.paths().cend(); ++it)
        QCOMPARE(it.key(), it.value().chopped(7) + ".png");
}

void tst_GuitarBoard::everyPointNamesItsNote()
{
    GuitarBoard board;
    StringBoardChecks::everyPointNamesItsNote(board, BoardTestKit::readPoints("Guitar"));
}

void tst_GuitarBoard::placesKeepTheirFrets()
{
    GuitarBoard board;
    StringBoardChecks::placesKeepTheirFrets(board, BoardTestKit::readPoints("Guitar"));
}

void tst_GuitarBoard::scanNamesTheTrainingNotes()
{
    ProbeGuitar board;
    StringBoardChecks::scanNamesTheTrainingNotes(board, board.training());
}

void tst_GuitarBoard::examples_data()
{
    // Each row holds board width, x, y and the expected note, with an empty note for a miss. The
    // first rows bound E2's box at x 88 to 119 and y 127 to 136; at y 126 the A2 string above
    // takes over. On the low E string D4 is fret 22, and between x 775 and 778 the win passes to
    // the open string's second place. At 1600 the point is halved: (208, 264) becomes (104, 132),
    // the first row again.
    const BoardTestKit::PressRow rows[] = {
        // Box edges around E2's open string.
        {800, 104, 132, "E2"}, {800, 88, 127, "E2"}, {800, 119, 136, "E2"}, {800, 87, 132, ""},
        {800, 120, 132, ""}, {800, 104, 137, ""}, {800, 104, 126, "A2"}, {800, 182, 136, "F2#"},
        // Where boxes overlap, the nearer place wins, along a string and
        // across neighbouring strings alike.
        {800, 775, 148, "D4"}, {800, 778, 148, "E2"}, {800, 760, 148, "D4"}, {800, 106, 82, "E4"},
        {800, 106, 83, "B3"}, {800, 224, 129, "C3"}, {800, 224, 130, "G2"}, {800, 141, 116, "D3#"},
        {800, 141, 117, "A2#"}, {800, 335, 120, "G3#"}, {800, 335, 121, "D3#"}, {800, 437, 122, "B3"},
        // The open strings again at the right end.
        {800, 788, 74, "E4"}, {800, 788, 89, "B3"}, {800, 788, 103, "G3"}, {800, 789, 119, "D3"},
        {800, 787, 133, "A2"}, {800, 787, 149, "E2"},
        {1600, 208, 264, "E2"}, {1600, 1534, 148, "D6"}, {1600, 10, 10, ""},
    };
    BoardTestKit::addPressRows(rows);
}

void tst_GuitarBoard::examples()
{
    BoardTestKit::checkPressRow<GuitarBoard>();
}

void tst_GuitarBoard::newBoard()
{
    // A volume other than the expected 50 is set first, so the check below shows that creating the
    // board sets it.
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(3);
    // The translator is installed only while the board is built, so the label texts checked below
    // must have been translated in the constructor. The part before the bar pins the context they
    // are looked up in.
    BoardTestKit::ContextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    ProbeGuitar board;
    QCoreApplication::removeTranslator(&translator);

    // Not a framework board, but one a page wires by the same names.
    QVERIFY(!qobject_cast<QMMusic::BoardBase*>(&board));
    QCOMPARE(board.metaObject()->className(), "QMMusic::GuitarBoard");
    QCOMPARE(QMMultiMedia::AudioPoolPlayer::instance()->pool()->volume(), 50);
    QCOMPARE(board.minimumSize(), QSize(0, 0));
    QVERIFY(board.key().isEmpty());
    QVERIFY(!board.isInTraining());
    // E2 to D6, the open low string to fret 22 of the top one, is 46 semitones, hence 47 notes.
    QCOMPARE(board.paths().size(), 47);
    QCOMPARE(board.training().size(), 47);

    auto* find = board.findChild<QPushButton*>("DualButtonLeft");
    auto* training = board.findChild<QPushButton*>("DualButtonRight");
    QVERIFY(find && training);
    QCOMPARE(find->text(), QString("QMMusic::GuitarBoard|Find Note"));
    QCOMPARE(training->text(), QString("QMMusic::GuitarBoard|Training"));
    QVERIFY(find->isChecked() && !training->isChecked());
    QVERIFY(find->isFlat() && training->isFlat() && find->minimumWidth() >= 96 && training->minimumHeight() >= 32);
    QVERIFY(find->group() == training->group() && find->group()->exclusive());

    QSignalSpy trainingSelected(&board, &GuitarBoard::traningSelected);
    QSignalSpy findSelected(&board, &GuitarBoard::findNoteSelected);
    training->click();
    find->click();
    QCOMPARE(trainingSelected.count(), 1);
    QCOMPARE(findSelected.count(), 1);
    // Moves the checked state from code without reporting a choice, so the spy stays at the 1 from
    // the click above.
    board.checkTrainingButton();
    QVERIFY(training->isChecked() && !find->isChecked());
    QCOMPARE(trainingSelected.count(), 1);
}

void tst_GuitarBoard::pressSetsShowsEmitsAndPlays()
{
    ProbeGuitar board;
    board.setFixedSize(800, 194);
    QSignalSpy changed(&board, &GuitarBoard::noteChanged);
    BoardTestKit::PlayRecorder played;
    QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(182, 136));
    QCOMPARE(board.key(), QString("Fd2"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString("F2"));
    QCOMPARE(changed.at(0).at(1).toInt(), 1);
    const QString resources = QMWidgets::App::instance()->resourcesPath();
    QCOMPARE(played.files(), QStringList{resources + "guitar_440_Fd2.mp3"});

    QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(104, 132));
    QCOMPARE(board.key(), QString("E2"));
    QCOMPARE(changed.at(1).at(0).toString(), QString("E2"));
    QCOMPARE(changed.at(1).at(1).toInt(), 0);
    QCOMPARE(played.files().value(1), resources + "guitar_440_E2.mp3");

    // A miss changes nothing.
    QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(400, 20));
    QCOMPARE(board.key(), QString("E2"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(played.files().size(), 2);
}

void tst_GuitarBoard::trainingIgnoresPresses()
{
    ProbeGuitar board;
    board.setFixedSize(800, 194);
    board.slotSetInTraining(true);
    QVERIFY(board.isInTraining());
    QSignalSpy changed(&board, &GuitarBoard::noteChanged);
    BoardTestKit::PlayRecorder played;
    QTest::mousePress(&board, Qt::LeftButton, {}, QPoint(182, 136));
    QVERIFY(board.key().isEmpty());
    QCOMPARE(changed.count(), 0);
    QVERIFY(played.files().isEmpty());
    // Training shows the hint of a missing overlay without failing.
    board.slotSetNote("C2", 0);
    // C2 lies below the lowest string, E2, so it has no overlay; grab() runs the paint code
    // without a window on screen.
    QVERIFY(!board.grab().isNull());
}

void tst_GuitarBoard::nextNoteEmitsATrainingNote()
{
    ProbeGuitar board;
    QSignalSpy changed(&board, &GuitarBoard::noteChanged);
    BoardTestKit::PlayRecorder played;
    board.slotNextNote();
    QCOMPARE(changed.count(), 1);
    const int accidental = changed.at(0).at(1).toInt();
    // Rebuilds the board's spelling from the signal's two arguments: "F2" with 1 becomes "F2#",
    // the form the training list uses.
    const QString boardNote = changed.at(0).at(0).toString() + (accidental == 1 ? "#" : "");
    QVERIFY(accidental == 0 || accidental == 1);
    QVERIFY(board.training().contains(boardNote));
    QCOMPARE(board.key(), QMMusic::boardNoteToFileName(boardNote));
    QVERIFY(played.files().isEmpty());
}

void tst_GuitarBoard::setNote_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("accidental");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("hasOverlay");
    // A flat is stored under the sharp of the same pitch: B3 with -1 is A3#, key "Ad3", and A4
    // with -1 becomes "Gd4".
    QTest::newRow("B flat") << "B3" << -1 << "Ad3" << true;
    QTest::newRow("below the neck") << "C2" << 0 << "C2" << false;
    QTest::newRow("A flat") << "A4" << -1 << "Gd4" << true;
    QTest::newRow("third character ignored") << "G4#" << 0 << "G4" << true;
    QTest::newRow("empty clears") << "" << 0 << "" << false;
}

void tst_GuitarBoard::setNote()
{
    QFETCH(QString, note);
    QFETCH(int, accidental);
    QFETCH(QString, key);
    QFETCH(bool, hasOverlay);
    ProbeGuitar board;
    board.resize(800, 194);
    // A key is set beforehand, so the row with the empty note proves clearing and not merely a
    // fresh board.
    board.slotSetNote("E4", 0);
    QSignalSpy changed(&board, &GuitarBoard::noteChanged);
    board.slotSetNote(note, accidental);
    QCOMPARE(board.key(), key);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(board.paths().contains(":/Guitar_" + key + ".png"), hasOverlay);
    // Painting a key without an overlay adds its lookup name, with no picture.
    const int before = board.paths().size();
    board.grab();
    // For C2 the map grows from 47 to 48 entries; a key with an overlay is already there, and an
    // empty key adds nothing.
    QCOMPARE(board.paths().size(), before + (hasOverlay || key.isEmpty() ? 0 : 1));
}

void tst_GuitarBoard::heightFollowsWidth()
{
    GuitarBoard board;
    // Qt holds back resize events for a hidden widget, so the board must be shown before its
    // height can react.
    board.show();
    // The height is width * 194 / 800 cut to a whole number: 1000 gives 242.5, so 242. The 500
    // asked for is replaced.
    for (const QPair<int, int>& size : {qMakePair(800, 194), qMakePair(1000, 242), qMakePair(1600, 388)}) {
        board.resize(size.first, 500);
        QCOMPARE(board.height(), size.second);
    }
}

STRUMVALE_APP_TEST_MAIN(tst_GuitarBoard)

#include "tst_GuitarBoard.moc"
