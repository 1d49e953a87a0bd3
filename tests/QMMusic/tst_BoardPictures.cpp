#include "AppTestMain.h"
#include "BoardTestKit.h"

#include <QMMusic/NoteNames.h>

#include <QImage>

#include <cmath>

using BoardTestKit::Key;
using BoardTestKit::Point;

// The board pictures the build draws from the boards' tables: their sizes,
// the overlays' marks exactly at their note's places and nowhere else, the
// strings and frets where the table puts them, the keys on their intervals.
class tst_BoardPictures : public QObject
{
    Q_OBJECT
private slots:
    void picturesHaveTheFrameTwiceOver_data();
    void picturesHaveTheFrameTwiceOver();
    void marksSitOnTheirPointsOnly_data();
    void marksSitOnTheirPointsOnly();
    void stringsRunThroughTheirPoints_data();
    void stringsRunThroughTheirPoints();
    void fretsLieMidwayAndTheViolinHasNone_data();
    void fretsLieMidwayAndTheViolinHasNone();
    void banjoFifthStringBeginsAtItsPeg();
    void keysLieOnTheirIntervals();
    void keyOverlaysCoverTheirKeyOnly();
};

namespace {
QStringList stringBoards() { return {"Violin", "Guitar", "Ukulele", "Mandolin", "Balalaika", "Banjo", "Bass"}; }

int luminance(QRgb pixel)
{
    return (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel)) / 1000;
}

int brightest(QRgb pixel) { return qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))); }

QImage load(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}
} // namespace

void tst_BoardPictures::picturesHaveTheFrameTwiceOver_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& word : stringBoards()) {
        QTest::newRow(qPrintable(word)) << ":/" + word + "_0@2x.jpg";
        for (const QString& note : BoardTestKit::distinctNotes(BoardTestKit::readPoints(word))) {
            const QString path = ":/" + word + "_" + QMMusic::boardNoteToFileName(note) + "@2x.png";
            QTest::newRow(qPrintable(path)) << path;
        }
    }
    QTest::newRow("Piano") << ":/Piano_0@2x.jpg";
    for (const Key& key : BoardTestKit::readKeys("Piano"))
        QTest::newRow(qPrintable(key.note)) << ":/Piano_" + QString::number(key.number) + ".png";
}

void tst_BoardPictures::picturesHaveTheFrameTwiceOver()
{
    QFETCH(QString, path);
    QCOMPARE(QImage(path).size(), QSize(1600, 388));
}

void tst_BoardPictures::marksSitOnTheirPointsOnly_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("note");
    for (const QString& word : stringBoards())
        for (const QString& note : BoardTestKit::distinctNotes(BoardTestKit::readPoints(word)))
            QTest::addRow("%s %s", qPrintable(word), qPrintable(note)) << word << note;
}

void tst_BoardPictures::marksSitOnTheirPointsOnly()
{
    QFETCH(QString, word);
    QFETCH(QString, note);
    QVector<QPointF> centres;
    for (const Point& p : BoardTestKit::readPoints(word))
        if (p.note == note)
            centres << QPointF(2 * p.x + 1, 2 * p.y + 1);
    const QImage overlay = load(":/" + word + "_" + QMMusic::boardNoteToFileName(note) + "@2x.png");
    QVERIFY(!overlay.isNull());

    // A round mark about 20 pixels across on every place of the note...
    for (const QPointF& c : centres) {
        const int x = int(c.x()), y = int(c.y());
        for (const QPoint& d : {QPoint(-1, -1), QPoint(0, 0), QPoint(-8, 0), QPoint(7, 0), QPoint(0, -8), QPoint(0, 7)}) {
            const QRgb pixel = overlay.pixel(x + d.x(), y + d.y());
            QVERIFY2(brightest(pixel) > 50 && qAlpha(pixel) == 255,
                     qPrintable(QString("no mark at (%1, %2)").arg(x + d.x()).arg(y + d.y())));
        }
    }
    // ...and nothing else: every other pixel transparent black, every mark
    // pixel bright enough for the training hint to find it.
    for (int y = 0; y < overlay.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(overlay.constScanLine(y));
        for (int x = 0; x < overlay.width(); ++x) {
            if (line[x] == 0)
                continue;
            double nearest = 1e9;
            for (const QPointF& c : centres)
                nearest = qMin(nearest, std::hypot(x + 0.5 - c.x(), y + 0.5 - c.y()));
            if (nearest > 11.5 || brightest(line[x]) <= 50)
                QFAIL(qPrintable(QString("stray pixel (%1, %2) = %3").arg(x).arg(y).arg(line[x], 8, 16)));
        }
    }
}

void tst_BoardPictures::stringsRunThroughTheirPoints_data()
{
    QTest::addColumn<QString>("word");
    for (const QString& word : stringBoards())
        QTest::newRow(qPrintable(word)) << word;
}

// A string shows as a bright line over darker wood at each fretted or open
// place of the table (past the last fret the body shows through).
void tst_BoardPictures::stringsRunThroughTheirPoints()
{
    QFETCH(QString, word);
    const QImage picture = load(":/" + word + "_0@2x.jpg");
    for (const Point& p : BoardTestKit::readPoints(word)) {
        if (p.fret < 0)
            continue;
        const int x = 2 * p.x + 1, y = 2 * p.y + 1;
        int peak = 0;
        for (int dy = -5; dy <= 5; ++dy)
            peak = qMax(peak, luminance(picture.pixel(x, y + dy)));
        const int wood = qMin(luminance(picture.pixel(x, y - 10)), luminance(picture.pixel(x, y + 10)));
        QVERIFY2(peak >= 110 && peak - wood >= 50,
                 qPrintable(QString("%1 at (%2, %3): string %4, wood %5").arg(p.note).arg(p.x).arg(p.y).arg(peak).arg(wood)));
    }
}

void tst_BoardPictures::fretsLieMidwayAndTheViolinHasNone_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("fretted");
    for (const QString& word : stringBoards())
        QTest::newRow(qPrintable(word)) << word << (word != "Violin");
}

void tst_BoardPictures::fretsLieMidwayAndTheViolinHasNone()
{
    QFETCH(QString, word);
    QFETCH(bool, fretted);
    const QImage picture = load(":/" + word + "_0@2x.jpg");
    QMap<QPair<int, int>, Point> at;  // (string, fret) -> point
    int strings = 0, lastFret = 0;
    for (const Point& p : BoardTestKit::readPoints(word)) {
        // Of several points past the last fret, the first one on the way out
        // is the place next to the last fret.
        if (p.fret >= 0 || !at.contains({p.string, p.fret}) || p.x < at[{p.string, p.fret}].x)
            at[{p.string, p.fret}] = p;
        strings = qMax(strings, p.string);
        lastFret = qMax(lastFret, p.fret);
    }
    // Between two neighbouring strings, midway between neighbouring places:
    // the nut after the open string, then a fret wire (or, fretless, wood).
    for (int s = 1; s < strings; ++s) {
        for (int fret = 0; fret <= lastFret; ++fret) {
            const int next = fret == lastFret ? -1 : fret + 1;
            if (!at.contains({s, fret}) || !at.contains({s, next}) || !at.contains({s + 1, fret})
                || !at.contains({s + 1, next}))
                continue;
            const Point a = at[{s, fret}], b = at[{s, next}], c = at[{s + 1, fret}], d = at[{s + 1, next}];
            // Where two strings put a place more than 3 apart, a wire across
            // both can lie midway on one of them only.
            if (qAbs(a.x - c.x) > 3 || qAbs(b.x - d.x) > 3)
                continue;
            const int xm = a.x + b.x + 1;
            const int ym = (a.y + b.y + c.y + d.y) / 2 + 1;
            int peak = 0;
            for (int dx = -3; dx <= 3; ++dx)
                peak = qMax(peak, luminance(picture.pixel(xm + dx, ym)));
            const QString where = QString("fret %1 between strings %2 and %3: %4").arg(fret).arg(s).arg(s + 1).arg(peak);
            if (fret == 0 || fretted) {
                QVERIFY2(peak >= 120, qPrintable(where));
            } else {
                // Fretless: dark wood all the way from one place to the next.
                int lightest = 0;
                for (int x = 2 * a.x + 8; x <= 2 * b.x - 8; ++x)
                    lightest = qMax(lightest, luminance(picture.pixel(x, ym)));
                QVERIFY2(lightest < 90, qPrintable(where + QString(", lightest %1").arg(lightest)));
            }
        }
    }
}

// The banjo's short fifth string starts beside the fifth fret, where its
// tuner's button stands out below the neck; nearer the nut its row is bare.
void tst_BoardPictures::banjoFifthStringBeginsAtItsPeg()
{
    const QImage picture = load(":/Banjo_0@2x.jpg");
    Point first;
    first.x = 10000;
    for (const Point& p : BoardTestKit::readPoints("Banjo"))
        if (p.string == 5 && p.x < first.x)
            first = p;
    QCOMPARE(first.fret, 5);
    // Two frets nearer the nut, along the string's own height: no string.
    const int bareX = 2 * (first.x - 80) + 1, y = 2 * first.y + 1;
    int peak = 0;
    for (int dy = -5; dy <= 5; ++dy)
        peak = qMax(peak, luminance(picture.pixel(bareX, y + dy)));
    QVERIFY2(peak < 110, qPrintable(QString("a string at (%1, %2): %3").arg(bareX).arg(y).arg(peak)));
    // Just before the first point, below the string: the pale button.
    int button = 0;
    for (int dx = -40; dx <= 0; dx += 2)
        for (int dy = 20; dy <= 70; dy += 2)
            button = qMax(button, luminance(picture.pixel(2 * first.x + dx, y + dy)));
    QVERIFY2(button > 170, qPrintable(QString("no tuner button: %1").arg(button)));
}

void tst_BoardPictures::keysLieOnTheirIntervals()
{
    const QImage picture = load(":/Piano_0@2x.jpg");
    const QVector<Key> keys = BoardTestKit::readKeys("Piano");
    int upperEdge = 0;
    for (const Key& k : keys) {
        // Frame y 90 is in the upper band, 125 in the lower.
        const int upper = luminance(picture.pixel(k.upFrom + k.upTo, 180));
        if (k.black())
            QVERIFY2(upper < 70, qPrintable(QString("%1: %2").arg(k.note).arg(upper)));
        else {
            QVERIFY2(upper > 150, qPrintable(QString("%1: %2").arg(k.note).arg(upper)));
            const int lower = luminance(picture.pixel(k.lowFrom + k.lowTo, 250));
            QVERIFY2(lower > 150, qPrintable(QString("%1 below: %2").arg(k.note).arg(lower)));
            // Two pixels in from its lower edges, still the key.
            QVERIFY(luminance(picture.pixel(2 * k.lowFrom + 2, 250)) > 150);
            QVERIFY(luminance(picture.pixel(2 * k.lowTo - 3, 250)) > 150);
        }
        // The narrow gaps between keys are dark.
        if (k.upFrom > upperEdge && upperEdge > 0)
            QVERIFY2(luminance(picture.pixel(k.upFrom + upperEdge, 180)) < 100, qPrintable(k.note));
        upperEdge = k.upTo;
    }
}

void tst_BoardPictures::keyOverlaysCoverTheirKeyOnly()
{
    for (const Key& k : BoardTestKit::readKeys("Piano")) {
        const QImage overlay = load(":/Piano_" + QString::number(k.number) + ".png");
        QVERIFY(qAlpha(overlay.pixel(k.upFrom + k.upTo, 180)) > 0);
        if (!k.black())
            QVERIFY(qAlpha(overlay.pixel(k.lowFrom + k.lowTo, 250)) > 0);
        for (int y = 0; y < overlay.height(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(overlay.constScanLine(y));
            const bool lower = y >= 224;
            const int from = 2 * (lower ? k.lowFrom : k.upFrom), to = 2 * (lower ? k.lowTo : k.upTo);
            for (int x = 0; x < overlay.width(); ++x) {
                if (line[x] == 0)
                    continue;
                if (x < from || x >= to || y >= 270 || (lower && k.black()))
                    QFAIL(qPrintable(QString("%1: pixel (%2, %3)").arg(k.note).arg(x).arg(y)));
            }
        }
    }
}

STRUMVALE_APP_TEST_MAIN(tst_BoardPictures)

#include "tst_BoardPictures.moc"
