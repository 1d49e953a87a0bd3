/*
 * Checks the violin board's fingering table, the note lists built from it and the naming of
 * presses. Most tests create a board and hand it, with the points BoardTestKit reads for "Violin",
 * to shared checks in StringBoardChecks. ProbeViolin opens the board's inherited lists to those
 * checks, and the press examples run from data rows instead.
 */
#include "AppTestMain.h"
#include "StringBoardChecks.h"

#include <QMMusic/ViolinBoard.h>

using QMMusic::ViolinBoard;

namespace {
class ProbeViolin : public ViolinBoard
{
public:
    using ViolinBoard::ViolinBoard;
    QStringList names() const { return overlayNames; }
    QStringList training() const { return trainingNotes.toList(); }
};

const QStringList violinTuning = {"E5", "A4", "D4", "G3"};  // top row first
} // namespace

// The violin's table and lists; the framework's behaviour is tested with
// this board in tst_BoardBase.
class tst_ViolinBoard : public QObject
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
};

void tst_ViolinBoard::tableMeansWhatItSays()
{
    const QVector<BoardTestKit::Point> points = StringBoardChecks::checkedTable("Violin", violinTuning);
    // Four strings with eight frets each, 0 to 7, make 32 points.
    QCOMPARE(points.size(), 32);
    // The open string and seven semitones above it on every string.
    for (const BoardTestKit::Point& p : points)
        QVERIFY(p.fret >= 0 && p.fret <= 7);
}

void tst_ViolinBoard::listsHoldTheTableNotes()
{
    ProbeViolin board;
    StringBoardChecks::listsHoldTheTableNotes(BoardTestKit::readPoints("Violin"), board.names(),
                                              board.training());
    // Sorting a copy and comparing it with the list proves the board already holds its names in
    // QString order.
    QStringList sorted = board.names();
    sorted.sort();
    QCOMPARE(board.names(), sorted);
}

void tst_ViolinBoard::everyPointNamesItsNote()
{
    ViolinBoard board;
    StringBoardChecks::everyPointNamesItsNote(board, BoardTestKit::readPoints("Violin"));
}

void tst_ViolinBoard::placesKeepTheirFrets()
{
    ViolinBoard board;
    StringBoardChecks::placesKeepTheirFrets(board, BoardTestKit::readPoints("Violin"));
}

void tst_ViolinBoard::scanNamesTheTrainingNotes()
{
    ProbeViolin board;
    StringBoardChecks::scanNamesTheTrainingNotes(board, board.training());
}

void tst_ViolinBoard::examples_data()
{
    // The first rows probe the edges of one G3 place: 169 and 200 still name G3 while 168 and 201
    // do not, and likewise 109 and 118 against 108 and 119. The 1600 rows double the coordinates,
    // so 185, 114 becomes 370, 228 and must name the same note.
    const BoardTestKit::PressRow rows[] = {
        {800, 185, 114, "G3"},  {800, 169, 109, "G3"},  {800, 200, 118, "G3"}, {800, 168, 114, ""},
        {800, 201, 114, ""},    {800, 185, 108, ""},    {800, 185, 119, ""},   {800, 246, 121, "G3#"},
        {800, 185, 97, "D4"},   {800, 582, 125, "D4"},  {800, 185, 80, "A4"},  {800, 582, 99, "A4"},
        {800, 185, 61, "E5"},   {800, 580, 74, "E5"},   {800, 185, 87, ""},    {800, 600, 100, ""},
        {800, 300, 30, ""},     {1600, 370, 228, "G3"}, {1600, 371, 229, "G3"}, {1600, 1, 1, ""},
        {1600, 1160, 90, "B5"},
    };
    BoardTestKit::addPressRows(rows);
}

void tst_ViolinBoard::examples()
{
    BoardTestKit::checkPressRow<ViolinBoard>();
}

STRUMVALE_APP_TEST_MAIN(tst_ViolinBoard)

#include "tst_ViolinBoard.moc"
