#pragma once

// Checks every string board's hit table has to pass, for the framework
// boards and the guitar board alike. Each is a QtTest helper: call it, then
// return when QTest::currentTestFailed().

#include "BoardTestKit.h"

#include <QMMusic/NoteNames.h>

#include <QSet>

#include <algorithm>

namespace StringBoardChecks {

using BoardTestKit::Point;

// What a board's table holds on purpose besides open note + fret. The
// board keeps these as they are; listing them here keeps every other point
// checked, and a listed point that leaves the table fails the check.
struct Quirks
{
    // Points named otherwise than their string's open note raised by their
    // fret (the fret being the place they lie at).
    QVector<Point> misnamed;
    // A short string that begins at a fret of its own and is named by its
    // open note wherever it is pressed; 0 for none.
    int droneString = 0;
    int droneFrom = 0;
    // Notes the table tests after all the others, in this order.
    QStringList last;
};

// Each point's note is its string's open note raised by its fret (the
// points past the last fret sound the open string), each fret of a string
// appears once, and along a string the frets rise from left to right, the
// points past the last fret beyond them all.
inline void tableMeansWhatItSays(const QVector<Point>& points, const QStringList& tuning,
                                 const Quirks& quirks = {})
{
    QVERIFY(!points.isEmpty());
    QSet<QPair<int, int>> places;
    QMap<int, QMap<int, int>> xByFret;  // string -> fret -> x
    QMap<int, int> firstBeyond;         // string -> x of its leftmost point past the last fret
    auto same = [](const Point& a, const Point& b) {
        return a.note == b.note && a.x == b.x && a.y == b.y && a.string == b.string && a.fret == b.fret;
    };
    for (const Point& q : quirks.misnamed)
        QVERIFY2(std::any_of(points.begin(), points.end(), [&](const Point& p) { return same(p, q); }),
                 qPrintable(QString("%1 at (%2, %3) is not in the table").arg(q.note).arg(q.x).arg(q.y)));
    for (const Point& p : points) {
        const QString where = QString("%1 at (%2, %3)").arg(p.note).arg(p.x).arg(p.y);
        QVERIFY2(p.string >= 1 && p.string <= tuning.size(), qPrintable(where));
        QVERIFY2(p.fret >= -1, qPrintable(where));
        if (std::any_of(quirks.misnamed.begin(), quirks.misnamed.end(),
                        [&](const Point& q) { return same(p, q); }))
            continue;
        if (p.string == quirks.droneString)
            QVERIFY2(p.fret < 0 || p.fret >= quirks.droneFrom,
                     qPrintable(where + " lies before the short string begins"));
        const int open = BoardTestKit::pitchOf(tuning.at(p.string - 1));
        const int sounding = p.string == quirks.droneString ? open : open + qMax(p.fret, 0);
        QVERIFY2(BoardTestKit::pitchOf(p.note) == sounding,
                 qPrintable(where + " on the " + tuning.at(p.string - 1) + " string, fret "
                            + QString::number(p.fret)));
        if (p.fret < 0) {
            firstBeyond[p.string] = qMin(firstBeyond.value(p.string, p.x), p.x);
            continue;
        }
        QVERIFY2(!places.contains({p.string, p.fret}), qPrintable(where + " repeats a place"));
        places.insert({p.string, p.fret});
        xByFret[p.string][p.fret] = p.x;
    }
    for (auto it = xByFret.cbegin(); it != xByFret.cend(); ++it) {
        int previous = -1;
        for (int x : it.value()) {
            QVERIFY2(x > previous, qPrintable(QString("string %1: frets out of order").arg(it.key())));
            previous = x;
        }
        QVERIFY2(previous < firstBeyond.value(it.key(), 10000),
                 qPrintable(QString("string %1: a point past the last fret lies before it").arg(it.key())));
    }
}

// The points of one note are tested together, the naturals first, each
// group rising in pitch; the notes in `last` follow all the others.
inline void runsAreInTestOrder(const QVector<Point>& points, const QStringList& last = {})
{
    QStringList notes = BoardTestKit::distinctNotes(points);
    QString previous;
    for (int i = 0; i < points.size(); ++i)
        if (i > 0 && points[i].note != points[i - 1].note)
            QVERIFY2(notes.indexOf(points[i].note) == notes.indexOf(points[i - 1].note) + 1,
                     qPrintable(points[i].note + " is split into two runs"));
    QCOMPARE(notes.mid(notes.size() - last.size()), last);
    notes = notes.mid(0, notes.size() - last.size());
    for (int i = 1; i < notes.size(); ++i) {
        const bool sharp = notes[i].endsWith('#'), wasSharp = notes[i - 1].endsWith('#');
        QVERIFY2(sharp > wasSharp
                     || (sharp == wasSharp
                         && BoardTestKit::pitchOf(notes[i]) > BoardTestKit::pitchOf(notes[i - 1])),
                 qPrintable(notes[i - 1] + " before " + notes[i]));
    }
}

// Both of the above, for a table read from its CSV file.
inline QVector<Point> checkedTable(const QString& word, const QStringList& tuning,
                                   const Quirks& quirks = {})
{
    const QVector<Point> points = BoardTestKit::readPoints(word);
    tableMeansWhatItSays(points, tuning, quirks);
    if (!QTest::currentTestFailed())
        runsAreInTestOrder(points, quirks.last);
    return points;
}

// The literal note lists of the class hold exactly the table's notes.
inline void listsHoldTheTableNotes(const QVector<Point>& points, const QStringList& overlayNames,
                                   const QStringList& trainingNotes)
{
    const QStringList notes = BoardTestKit::distinctNotes(points);
    QStringList files;
    for (const QString& note : notes)
        files << QMMusic::boardNoteToFileName(note);
    QCOMPARE(trainingNotes.size(), notes.size());
    QCOMPARE(QSet<QString>(trainingNotes.begin(), trainingNotes.end()),
             QSet<QString>(notes.begin(), notes.end()));
    QCOMPARE(overlayNames.size(), files.size());
    QCOMPARE(QSet<QString>(overlayNames.begin(), overlayNames.end()),
             QSet<QString>(files.begin(), files.end()));
}

// Every point names its own note at 800 x 194 and, through its four picture
// pixels, at 1600 x 388; a point in `shadowed` (its place and the note it
// gives) lies in the box of an earlier point and gives that note instead.
template <typename Board>
void everyPointNamesItsNote(Board& board, const QVector<Point>& points, const QVector<Point>& shadowed = {})
{
    auto expected = [&](const Point& p) {
        for (const Point& s : shadowed)
            if (s.x == p.x && s.y == p.y)
                return s.note;
        return p.note;
    };
    board.setFixedSize(800, 194);
    for (const Point& p : points)
        QVERIFY2(board.noteAt(p.x, p.y) == expected(p),
                 qPrintable(QString("(%1, %2) gives %3, not %4").arg(p.x).arg(p.y).arg(board.noteAt(p.x, p.y), expected(p))));
    board.setFixedSize(1600, 388);
    for (const Point& p : points)
        for (const QPoint& d : {QPoint(0, 0), QPoint(1, 1)})
            QCOMPARE(board.noteAt(2 * p.x + d.x(), 2 * p.y + d.y()), expected(p));
}

// Scanned over the whole frame, the board names exactly its training notes.
template <typename Board>
void scanNamesTheTrainingNotes(Board& board, const QStringList& trainingNotes)
{
    board.setFixedSize(800, 194);
    QSet<QString> found;
    for (int y = -2; y < 196; ++y)
        for (int x = -2; x < 802; ++x)
            found.insert(board.noteAt(x, y));
    found.remove(QString());
    QCOMPARE(found, QSet<QString>(trainingNotes.begin(), trainingNotes.end()));
}

} // namespace StringBoardChecks
