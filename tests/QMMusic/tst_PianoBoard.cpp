/*
 * Tests the piano keyboard from its key table to the sound of a press. Key areas come from
 * BoardTestKit::readKeys in the units of a board 800 wide, so points on a board 1600 wide are
 * doubled. One test checks that table alone, others ask which note lies at a point, and the rest
 * press or set notes and read the outcome through ProbePiano, a signal spy and a recorder of
 * played files. Each test builds its own board, but the player whose volume newKeyboard changes is
 * a shared instance.
 */
#include "AppTestMain.h"
#include "BoardTestKit.h"

#include <QMMultiMedia/AudioPlayersPool.h>
#include <QMMusic/NoteNames.h>
#include <QMMusic/PianoBoard.h>

using QMMusic::PianoBoard;
using BoardTestKit::Key;

namespace {
// Opens two inherited members for reading and adds no behaviour, so what it reports is the state
// of an ordinary board.
class ProbePiano : public PianoBoard
{
public:
    using PianoBoard::PianoBoard;
    // The key's number as decimal text, counted from 1 at A0: "2" after A0# and "49" after A4.
    QString key() const { return currentKey; }
    QMap<QString, QString> paths() const { return overlayPaths; }
};
} // namespace

class tst_PianoBoard : public QObject
{
    Q_OBJECT
private slots:
    void keysLieWhereAKeyboardHasThem();
    void examples_data();
    void examples();
    void everyKeyCanBePressed();
    void newKeyboard();
    void pressWithAnyButtonSetsEmitsAndPlays();
    void pressOutsideTheKeysDoesNothing();
    void setNote_data();
    void setNote();
    void heightFollowsWidth();
};

// Walks the keys from left to right, carrying the end of the previous key in each band. A failed
// check leaves the function, so later lines can rely on the earlier ones: a key's note is proven
// before its neighbours are looked up.
void tst_PianoBoard::keysLieWhereAKeyboardHasThem()
{
    const QVector<Key> keys = BoardTestKit::readKeys("Piano");
    QCOMPARE(keys.size(), 88);
    const int a0 = BoardTestKit::pitchOf("A0");
    // The first white key starts at 20, after the left margin. The upper band has its own running
    // edge, because black and white keys share it in turn.
    int whiteEdge = 20, upperEdge = 0, gaps = 0;
    for (int i = 0; i < keys.size(); ++i) {
        const Key& k = keys[i];
        QCOMPARE(k.number, i + 1);
        QCOMPARE(BoardTestKit::pitchOf(k.note) - a0 + 1, k.number);
        // The accidental is passed as well as the name that already ends in #, and must not be
        // counted twice: A0# with 1 is key 2, not 3.
        QCOMPARE(QMMusic::pianoKeyNumber(k.note, k.note.endsWith('#') ? 1 : 0), k.number);
        QCOMPARE(k.black(), k.note.endsWith('#'));
        QVERIFY2(k.upFrom < k.upTo && k.upFrom >= upperEdge, qPrintable(k.note));
        // Counts the spaces between neighbours in the upper band. The margin before the first key
        // is left out by i > 0.
        gaps += k.upFrom > upperEdge && i > 0 ? 1 : 0;
        upperEdge = k.upTo;
        if (k.black()) {
            // A black key sits over the meeting of its two white neighbours.
            const int meeting = keys[i - 1].lowTo;
            // The lowest key A0 and the highest C8 are both white, so a black key has a neighbour
            // on either side and i - 1 and i + 1 stay inside the list.
            QCOMPARE(keys[i + 1].lowFrom, meeting);
            QVERIFY2(k.upFrom < meeting && meeting < k.upTo, qPrintable(k.note));
        } else {
            // White keys fill the lower band side by side.
            QCOMPARE(k.lowFrom, whiteEdge);
            QVERIFY(k.lowTo > k.lowFrom);
            whiteEdge = k.lowTo;
        }
    }
    QCOMPARE(whiteEdge, 790);
    // Of the 87 neighbouring pairs, 41 leave a space where a press finds no key and the other 46
    // touch.
    QCOMPARE(gaps, 41);
}

void tst_PianoBoard::examples_data()
{
    // Each row is the board's width, x, y and the note expected there, empty for none. Ends are
    // exclusive: x 789 is still C8 and 790 is nothing. At width 1600, x 83 is 41.5 units and
    // inside A0#, while rounding it to 42 would land in the space after it.
    const BoardTestKit::PressRow rows[] = {
        {800, 20, 120, "A0"},    {800, 19, 120, ""},      {800, 37, 120, "B0"},    {800, 789, 120, "C8"},
        {800, 790, 120, ""},     {800, 25, 68, ""},       {800, 25, 69, "A0"},     {800, 25, 111, "A0"},
        {800, 25, 112, "A0"},    {800, 25, 134, "A0"},    {800, 25, 135, ""},      {800, 35, 90, "A0#"},
        // Unrounded: half units count.
        {1600, 41, 240, "A0"},   {1600, 39, 240, ""},     {1600, 84, 180, ""},     {1600, 83, 180, "A0#"},
        {1600, 121, 180, "C1#"}, {1600, 921, 180, "B4"},  {1600, 922, 180, "C5"},  {1600, 1523, 180, "A7#"},
        {1600, 1524, 180, "B7"}, {1600, 1567, 180, "C8"}, {1600, 1568, 180, ""},   {1600, 1579, 240, "C8"},
    };
    BoardTestKit::addPressRows(rows);
}

void tst_PianoBoard::examples()
{
    BoardTestKit::checkPressRow<PianoBoard>();
}

void tst_PianoBoard::everyKeyCanBePressed()
{
    PianoBoard board;
    board.setFixedSize(1600, 388);
    QStringList found;
    // One line crosses the upper band, where the black keys are, and one the lower band, in which
    // white keys alone lie. They are at 90 and 125 units, doubled for this width.
    for (int y : {90 * 2, 125 * 2})
        for (int x = 0; x < 1600; ++x) {
            const QString note = board.noteAt(x, y);
            if (!note.isEmpty() && !found.contains(note))
                found << note;
        }
    QStringList expected;
    for (const Key& k : BoardTestKit::readKeys("Piano"))
        expected << k.note;
    // Notes were found in the order of the scan, so both lists are sorted to compare their
    // contents alone.
    found.sort();
    expected.sort();
    QCOMPARE(found, expected);
}

void tst_PianoBoard::newKeyboard()
{
    // A volume other than 50 is set first, so that the 50 read below can only come from building
    // the board.
    QMMultiMedia::AudioPoolPlayer::instance()->setVolume(9);
    ProbePiano board;
    QCOMPARE(QMMultiMedia::AudioPoolPlayer::instance()->pool()->volume(), 50);
    QCOMPARE(board.minimumSize(), QSize(0, 0));
    QVERIFY(board.findChildren<QWidget*>().isEmpty());
    QVERIFY(!board.layout());
    QVERIFY(board.key().isEmpty());
    QCOMPARE(board.paths().size(), 88);
    QCOMPARE(board.paths().value(":/Piano_1.png"), QString(":/Piano_1.png"));
    QCOMPARE(board.paths().value(":/Piano_88.png"), QString(":/Piano_88.png"));
}

// The board is a child of a widget that counts presses reaching it. Qt hands an ignored press on
// to the parent, so a count of zero shows that the board accepted both buttons.
void tst_PianoBoard::pressWithAnyButtonSetsEmitsAndPlays()
{
    struct Parent : QWidget
    {
        int presses = 0;
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } parent;
    auto* board = new ProbePiano(&parent);
    board->setFixedSize(800, 194);
    QSignalSpy changed(board, &PianoBoard::noteChanged);
    BoardTestKit::PlayRecorder played;
    const QString resources = QMWidgets::App::instance()->resourcesPath();

    QTest::mousePress(board, Qt::LeftButton, {}, QPoint(35, 90));
    QCOMPARE(board->key(), QString("2"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString("A0"));
    // A sharp is sent as the natural note and an accidental of 1, though the file played spells it
    // Ad0.
    QCOMPARE(changed.at(0).at(1).toInt(), 1);
    QCOMPARE(played.files(), QStringList{resources + "piano_440_Ad0.mp3"});

    QTest::mousePress(board, Qt::RightButton, {}, QPoint(440, 125));
    QCOMPARE(board->key(), QString("49"));
    QCOMPARE(changed.at(1).at(0).toString(), QString("A4"));
    QCOMPARE(changed.at(1).at(1).toInt(), 0);
    QCOMPARE(played.files().value(1), resources + "piano_440_A4.mp3");
    QCOMPARE(parent.presses, 0);
}

void tst_PianoBoard::pressOutsideTheKeysDoesNothing()
{
    ProbePiano board;
    board.setFixedSize(800, 194);
    // Starts from key 40 so that a press wrongly clearing or changing the key would show.
    board.slotSetNote("C4", 0);
    QSignalSpy changed(&board, &PianoBoard::noteChanged);
    BoardTestKit::PlayRecorder played;
    // In turn above the keys, left of them, right of them, in the space after A0#, and below them.
    for (const QPoint& p : {QPoint(400, 40), QPoint(10, 120), QPoint(795, 100), QPoint(42, 90), QPoint(400, 150)})
        QTest::mousePress(&board, Qt::LeftButton, {}, p);
    QCOMPARE(board.key(), QString("40"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(played.files().isEmpty());
}

void tst_PianoBoard::setNote_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("accidental");
    QTest::addColumn<QString>("key");
    QTest::newRow("A0") << "A0" << 0 << "1";
    QTest::newRow("C8") << "C8" << 0 << "88";
    QTest::newRow("A4") << "A4" << 0 << "49";
    QTest::newRow("B4 flat") << "B4" << -1 << "50";
    QTest::newRow("E4 sharp") << "E4" << 1 << "45";
    // The odd inputs fix the limits: no name gives key 1, and a flat below A0 stays at 1, but C9
    // is not held at 88 and gives 88 + 12 = 100. A small letter is not read as its capital: a4
    // raised gives 36, where A4 raised would be 50.
    QTest::newRow("empty") << "" << 0 << "1";
    QTest::newRow("lower case") << "a4" << 1 << "36";
    QTest::newRow("above the keyboard") << "C9" << 0 << "100";
    QTest::newRow("below the keyboard") << "A0" << -1 << "1";
}

void tst_PianoBoard::setNote()
{
    QFETCH(QString, note);
    QFETCH(int, accidental);
    QFETCH(QString, key);
    ProbePiano board;
    board.resize(800, 194);
    QSignalSpy changed(&board, &PianoBoard::noteChanged);
    board.slotSetNote(note, accidental);
    QCOMPARE(board.key(), key);
    // Setting a note from outside must stay silent, unlike a press, which emits noteChanged.
    QCOMPARE(changed.count(), 0);
    // A key beyond the keyboard gains a lookup entry without a picture.
    const bool known = key.toInt() <= 88;
    // Paints the board without showing it, so that anything painting adds to the map is there
    // before its size is read.
    board.grab();
    QCOMPARE(board.paths().size(), known ? 88 : 89);
    QCOMPARE(board.paths().value(":/Piano_" + key + ".png", "absent"), known ? ":/Piano_" + key + ".png" : QString());
}

void tst_PianoBoard::heightFollowsWidth()
{
    PianoBoard board;
    board.show();
    for (const QPair<int, int>& size : {qMakePair(800, 194), qMakePair(1000, 242), qMakePair(1600, 388)}) {
        // The height of 500 is overruled by width * 194 / 800. For 1000 that is 242.5, and the
        // half is dropped.
        board.resize(size.first, 500);
        QCOMPARE(board.height(), size.second);
    }
}

STRUMVALE_APP_TEST_MAIN(tst_PianoBoard)

#include "tst_PianoBoard.moc"
