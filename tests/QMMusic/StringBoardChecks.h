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

// Each point's note is its string's open note raised by the frets it lies
// above where the string begins (the points past the last fret sound the
// open string). A string begins at its lowest fret: the nut for most, the
// fifth fret for a banjo's short fifth string. Each fret of a string appears
// once, and along a string the frets rise from left to right, the points
// past the last fret beyond them all. No point is let off.
inline void tableMeansWhatItSays(const QVector<Point>& points, const QStringList& tuning)
{
    QVERIFY(!points.isEmpty());
    QMap<int, int> begins;  // string -> its lowest fret
    for (const Point& p : points)
        if (p.fret >= 0)
            begins[p.string] = begins.contains(p.string) ? qMin(begins[p.string], p.fret) : p.fret;
    QSet<QPair<int, int>> places;
    QMap<int, QMap<int, int>> xByFret;  // string -> fret -> x
    QMap<int, int> firstBeyond;         // string -> x of its leftmost point past the last fret
    for (const Point& p : points) {
        const QString where = QString("%1 at (%2, %3)").arg(p.note).arg(p.x).arg(p.y);
        QVERIFY2(p.string >= 1 && p.string <= tuning.size(), qPrintable(where));
        QVERIFY2(p.fret >= -1, qPrintable(where));
        const int open = BoardTestKit::pitchOf(tuning.at(p.string - 1));
        const int sounding = p.fret < 0 ? open : open + p.fret - begins.value(p.string);
        QVERIFY2(BoardTestKit::pitchOf(p.note) == sounding,
                 qPrintable(where + " on the " + tuning.at(p.string - 1) + " string, fret "
                            + QString::number(p.fret) + " sounds "
                            + BoardTestKit::boardNoteOf(sounding)));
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

// The points of one note are kept together, the naturals first, each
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
                                   const QStringList& last = {})
{
    const QVector<Point> points = BoardTestKit::readPoints(word);
    tableMeansWhatItSays(points, tuning);
    if (!QTest::currentTestFailed())
        runsAreInTestOrder(points, last);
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
// pixels, at 1600 x 388: a press right on a place is never taken by another.
template <typename Board>
void everyPointNamesItsNote(Board& board, const QVector<Point>& points)
{
    board.setFixedSize(800, 194);
    for (const Point& p : points)
        QVERIFY2(board.noteAt(p.x, p.y) == p.note,
                 qPrintable(QString("(%1, %2) gives %3, not %4").arg(p.x).arg(p.y).arg(board.noteAt(p.x, p.y), p.note)));
    board.setFixedSize(1600, 388);
    for (const Point& p : points)
        for (const QPoint& d : {QPoint(0, 0), QPoint(1, 1)})
            QCOMPARE(board.noteAt(2 * p.x + d.x(), 2 * p.y + d.y()), p.note);
}

// Every place keeps its own fret. Along its row a press names the place's
// note from midway to the place before it on the string to midway to the
// place after it (as far as its box reaches), and no place is left a sliver:
// its box gives its note at least three quarters as often as the boxes of
// its neighbours on the string give theirs. (Frets close in towards the
// body, so neighbours differ a little; a place whose box its neighbours
// have taken keeps a third of theirs or less.)
template <typename Board>
void placesKeepTheirFrets(Board& board, const QVector<Point>& points)
{
    board.setFixedSize(800, 194);
    auto region = [&](const Point& p) {
        int count = 0;
        for (int y = p.y - 5; y <= p.y + 4; ++y)
            for (int x = p.x - 16; x <= p.x + 15; ++x)
                count += board.noteAt(x, y) == p.note ? 1 : 0;
        return count;
    };
    QMap<int, QVector<Point>> strings;
    for (const Point& p : points)
        strings[p.string].append(p);
    for (QVector<Point>& row : strings) {
        std::sort(row.begin(), row.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
        QVector<int> regions;
        for (const Point& p : row)
            regions << region(p);
        for (int i = 0; i < row.size(); ++i) {
            const Point& p = row[i];
            const QString where = QString("%1 at (%2, %3), string %4 fret %5")
                                      .arg(p.note).arg(p.x).arg(p.y).arg(p.string).arg(p.fret);
            int from = p.x - 16, to = p.x + 15;
            if (i > 0)
                from = qMax(from, (row[i - 1].x + p.x) / 2 + 1);
            if (i + 1 < row.size())
                to = qMin(to, (p.x + row[i + 1].x + 1) / 2 - 1);
            for (int x = from; x <= to; ++x)
                QVERIFY2(board.noteAt(x, p.y) == p.note,
                         qPrintable(where + QString(": x %1 gives %2").arg(x).arg(board.noteAt(x, p.y))));
            int neighbours = 1 << 30;
            if (i > 0)
                neighbours = qMin(neighbours, regions[i - 1]);
            if (i + 1 < row.size())
                neighbours = qMin(neighbours, regions[i + 1]);
            if (row.size() > 1)
                QVERIFY2(4 * regions[i] >= 3 * neighbours,
                         qPrintable(where + QString(": %1 points against %2").arg(regions[i]).arg(neighbours)));
        }
    }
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
