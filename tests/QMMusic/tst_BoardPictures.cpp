#include "AppTestMain.h"
#include "BoardTestKit.h"

#include <QMMusic/BalalaikaBoard.h>
#include <QMMusic/BanjoBoard.h>
#include <QMMusic/BassBoard.h>
#include <QMMusic/GuitarBoard.h>
#include <QMMusic/MandolinBoard.h>
#include <QMMusic/NoteNames.h>
#include <QMMusic/PianoBoard.h>
#include <QMMusic/UkuleleBoard.h>
#include <QMMusic/ViolinBoard.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <memory>

using BoardTestKit::Key;
using BoardTestKit::Point;
using BoardTestKit::stringBoards;

// The board pictures the build draws from the boards' tables: their sizes,
// the overlays' marks on their note's places (on the string, where a press
// names the note) and nowhere else, straight strings through the marks,
// frets where the table puts them, the keys on their intervals and where the
// keyboard takes presses.
class tst_BoardPictures : public QObject
{
    Q_OBJECT
private slots:
    void picturesHaveTheFrameTwiceOver_data();
    void picturesHaveTheFrameTwiceOver();
    void marksSitOnTheirPlacesOnly_data();
    void marksSitOnTheirPlacesOnly();
    void stringsAreStraightThroughTheMarks_data();
    void stringsAreStraightThroughTheMarks();
    void positionDots_data();
    void positionDots();
    void fretsLieMidwayAndTheViolinHasNone_data();
    void fretsLieMidwayAndTheViolinHasNone();
    void banjoFifthStringBeginsAtItsPeg();
    void keysLieOnTheirIntervals();
    void keyOverlaysCoverTheirKeyOnly();
    void keysShowWhereTheyArePressed();
};

namespace {

int luminance(QRgb pixel)
{
    return (299 * qRed(pixel) + 587 * qGreen(pixel) + 114 * qBlue(pixel)) / 1000;
}

int brightest(QRgb pixel) { return qMax(qRed(pixel), qMax(qGreen(pixel), qBlue(pixel))); }

QImage load(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

QImage overlayOf(const QString& word, const QString& note)
{
    return BoardTestKit::overlayImage(":/" + word + "_" + QMMusic::boardNoteToFileName(note) + "@2x.png");
}

// The board of a word, 800 x 194, as its note at a frame point.
std::function<QString(int, int)> boardOf(const QString& word)
{
    std::shared_ptr<QWidget> board;
    std::function<QString(int, int)> noteAt;
    auto make = [&](auto* b) {
        board.reset(b);
        noteAt = [b](int x, int y) { return b->noteAt(x, y); };
    };
    if (word == "Violin")
        make(new QMMusic::ViolinBoard(nullptr));
    else if (word == "Guitar")
        make(new QMMusic::GuitarBoard(nullptr));
    else if (word == "Ukulele")
        make(new QMMusic::UkuleleBoard(nullptr));
    else if (word == "Mandolin")
        make(new QMMusic::MandolinBoard(nullptr));
    else if (word == "Balalaika")
        make(new QMMusic::BalalaikaBoard(nullptr));
    else if (word == "Banjo")
        make(new QMMusic::BanjoBoard(nullptr));
    else if (word == "Bass")
        make(new QMMusic::BassBoard(nullptr));
    else
        qFatal("no board %s", qPrintable(word));
    board->setFixedSize(800, 194);
    return [board, noteAt](int x, int y) { return noteAt(x, y); };
}

// The centre of the mark an overlay shows near a picture point: the middle
// of its lit pixels within a mark's reach. (-1, -1) when nothing is lit.
QPointF markNear(const QImage& overlay, const QPoint& at)
{
    double sx = 0, sy = 0, n = 0;
    for (int y = at.y() - 16; y <= at.y() + 16; ++y)
        for (int x = at.x() - 14; x <= at.x() + 14; ++x)
            if (overlay.valid(x, y) && qAlpha(overlay.pixel(x, y)) > 0) {
                sx += x + 0.5;
                sy += y + 0.5;
                n += 1;
            }
    return n > 0 ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

// The brightest row within reach of a picture point, in the same column.
QPair<int, int> brightestNear(const QImage& picture, int x, int y, int reach)
{
    QPair<int, int> best = {-1, -1};
    for (int dy = -reach; dy <= reach; ++dy)
        if (picture.valid(x, y + dy) && luminance(picture.pixel(x, y + dy)) > best.second)
            best = {y + dy, luminance(picture.pixel(x, y + dy))};
    return best;
}
} // namespace

void tst_BoardPictures::picturesHaveTheFrameTwiceOver_data()
{
    QTest::addColumn<QString>("path");
    const QStringList boards = stringBoards() << "Piano";
    for (const QString& word : boards)
        QTest::newRow(qPrintable(word)) << ":/" + word + "_0@2x.jpg";
    for (const QString& path : BoardTestKit::overlayFiles())
        QTest::newRow(qPrintable(path)) << path;
}

void tst_BoardPictures::picturesHaveTheFrameTwiceOver()
{
    QFETCH(QString, path);
    if (path.endsWith(".jpg"))
        QCOMPARE(QImage(path).size(), QSize(1600, 388));
    else
        QCOMPARE(BoardTestKit::overlayImage(path).size(), QSize(1600, 388));
}

void tst_BoardPictures::marksSitOnTheirPlacesOnly_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("note");
    for (const QString& word : stringBoards())
        for (const QString& note : BoardTestKit::distinctNotes(BoardTestKit::readPoints(word)))
            QTest::addRow("%s %s", qPrintable(word), qPrintable(note)) << word << note;
}

void tst_BoardPictures::marksSitOnTheirPlacesOnly()
{
    QFETCH(QString, word);
    QFETCH(QString, note);
    const auto noteAt = boardOf(word);
    const QImage overlay = overlayOf(word, note);
    QVERIFY(!overlay.isNull());

    // A round mark about 20 pixels across at every place where the note is
    // played, at the place's x and within its box, so that a press on the
    // mark names the note; none past the last fret, where the body is.
    QVector<QPointF> centres;
    for (const Point& p : BoardTestKit::readPoints(word)) {
        if (p.note != note)
            continue;
        const QPoint place(2 * p.x + 1, 2 * p.y + 1);
        const QPointF mark = markNear(overlay, place);
        const QString where = QString("%1 at (%2, %3)").arg(p.note).arg(p.x).arg(p.y);
        if (p.fret < 0) {
            QVERIFY2(mark.x() < 0, qPrintable(where + " is lit past the last fret"));
            continue;
        }
        QVERIFY2(mark.x() >= 0, qPrintable(where + " has no mark"));
        QVERIFY2(std::fabs(mark.x() - place.x()) <= 1.0, qPrintable(where + QString(": mark at x %1").arg(mark.x())));
        const QPoint frame(int(mark.x() / 2), int(mark.y() / 2));
        QVERIFY2(frame.y() >= p.y - 5 && frame.y() <= p.y + 4 && noteAt(frame.x(), frame.y()) == note,
                 qPrintable(where + QString(": a press on the mark at (%1, %2) gives %3")
                                        .arg(frame.x()).arg(frame.y()).arg(noteAt(frame.x(), frame.y()))));
        for (const QPoint& d : {QPoint(0, 0), QPoint(-8, 0), QPoint(7, 0), QPoint(0, -8), QPoint(0, 7)}) {
            const QRgb pixel = overlay.pixel(int(mark.x()) + d.x(), int(mark.y()) + d.y());
            QVERIFY2(brightest(pixel) > 50 && qAlpha(pixel) == 255, qPrintable(where + " has a broken mark"));
        }
        centres << mark;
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

void tst_BoardPictures::stringsAreStraightThroughTheMarks_data()
{
    QTest::addColumn<QString>("word");
    for (const QString& word : stringBoards())
        QTest::newRow(qPrintable(word)) << word;
}

// A string is straight from the nut to the body: the marks of its fretted
// places lie on one line, a string runs through every mark, and it follows
// that line all the way, without a wave between two places.
void tst_BoardPictures::stringsAreStraightThroughTheMarks()
{
    QFETCH(QString, word);
    const QImage picture = load(":/" + word + "_0@2x.jpg");
    QMap<int, QVector<QPointF>> marks;  // string -> mark centres of its fretted places
    QMap<QString, QImage> overlays;
    for (const Point& p : BoardTestKit::readPoints(word)) {
        if (p.fret <= 0)
            continue;
        if (!overlays.contains(p.note))
            overlays.insert(p.note, overlayOf(word, p.note));
        const QPointF mark = markNear(overlays[p.note], QPoint(2 * p.x + 1, 2 * p.y + 1));
        QVERIFY(mark.x() >= 0);
        marks[p.string] << mark;

        // A bright string over darker wood right under the mark.
        const QPair<int, int> string = brightestNear(picture, int(mark.x()), int(mark.y()), 2);
        const int wood = qMin(luminance(picture.pixel(int(mark.x()), int(mark.y()) - 10)),
                              luminance(picture.pixel(int(mark.x()), int(mark.y()) + 10)));
        QVERIFY2(string.second >= 110 && string.second - wood >= 50,
                 qPrintable(QString("%1 at (%2, %3): string %4, wood %5")
                                .arg(p.note).arg(p.x).arg(p.y).arg(string.second).arg(wood)));
    }
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        const QVector<QPointF>& m = it.value();
        QVERIFY(m.size() >= 2);
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, left = 1e9, right = -1e9;
        for (const QPointF& c : m) {
            n += 1;
            sx += c.x();
            sy += c.y();
            sxx += c.x() * c.x();
            sxy += c.x() * c.y();
            left = qMin(left, c.x());
            right = qMax(right, c.x());
        }
        const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        const double a = (sy - b * sx) / n;
        for (const QPointF& c : m)
            QVERIFY2(std::fabs(c.y() - (a + b * c.x())) <= 1.0,
                     qPrintable(QString("string %1: mark at (%2, %3) off the line").arg(it.key()).arg(c.x()).arg(c.y())));
        for (int x = int(left); x <= int(right); x += 2) {
            const QPair<int, int> string = brightestNear(picture, x, int(std::lround(a + b * x)), 2);
            QVERIFY2(string.second >= 100,
                     qPrintable(QString("string %1 leaves its line at x %2: %3").arg(it.key()).arg(x).arg(string.second)));
        }
    }
}

void tst_BoardPictures::positionDots_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("fret");
    QTest::addColumn<bool>("dot");
    // The inlays a player finds the frets by, and frets that have none.
    QTest::newRow("ukulele 3") << "Ukulele" << 3 << true;
    QTest::newRow("ukulele 4") << "Ukulele" << 4 << false;
    QTest::newRow("ukulele 5") << "Ukulele" << 5 << true;
    QTest::newRow("ukulele 7") << "Ukulele" << 7 << true;
    QTest::newRow("ukulele 10") << "Ukulele" << 10 << true;
    QTest::newRow("guitar 3") << "Guitar" << 3 << true;
    QTest::newRow("guitar 4") << "Guitar" << 4 << false;
    QTest::newRow("bass 3") << "Bass" << 3 << true;
    QTest::newRow("banjo 7") << "Banjo" << 7 << true;
    QTest::newRow("banjo 8") << "Banjo" << 8 << false;
}

// Between the outer strings of the fret's space, away from the strings: a
// pale inlay on the dark wood, or wood only.
void tst_BoardPictures::positionDots()
{
    QFETCH(QString, word);
    QFETCH(int, fret);
    QFETCH(bool, dot);
    const QImage picture = load(":/" + word + "_0@2x.jpg");
    QVector<Point> places;
    for (const Point& p : BoardTestKit::readPoints(word))
        if (p.fret == fret)
            places << p;
    QVERIFY(places.size() >= 2);
    // The strings run through the places' marks.
    QVector<double> strings;
    int x = 0;
    for (const Point& p : places) {
        const QPointF mark = markNear(overlayOf(word, p.note), QPoint(2 * p.x + 1, 2 * p.y + 1));
        QVERIFY(mark.x() >= 0);
        strings << mark.y();
        x += 2 * p.x + 1;
    }
    x /= places.size();
    std::sort(strings.begin(), strings.end());
    int lightest = 0;
    for (int y = int(strings.first()) + 6; y <= int(strings.last()) - 6; ++y) {
        bool nearString = false;
        for (double string : strings)
            nearString = nearString || std::fabs(y + 0.5 - string) <= 5;
        if (!nearString)
            lightest = qMax(lightest, luminance(picture.pixel(x, y)));
    }
    QVERIFY2((lightest >= 150) == dot, qPrintable(QString("lightest %1").arg(lightest)));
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
        const QImage overlay = BoardTestKit::overlayImage(":/Piano_" + QString::number(k.number) + ".png");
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

// A key shows from where the keyboard takes presses on it: just inside the
// upper band its picture is the key (and its highlight lights there), just
// above it the keyboard names nothing and shows no key.
void tst_BoardPictures::keysShowWhereTheyArePressed()
{
    const QImage picture = load(":/Piano_0@2x.jpg");
    QMMusic::PianoBoard board;
    board.setFixedSize(800, 194);
    int top = 0;
    while (top < 194 && board.noteAt(30, top).isEmpty())
        ++top;
    QVERIFY(top > 10 && top < 100);
    for (const Key& k : BoardTestKit::readKeys("Piano")) {
        const int x = k.upFrom + k.upTo;  // the middle of its upper part, in picture pixels
        QCOMPARE(board.noteAt(x / 2, top + 1), k.note);
        QCOMPARE(board.noteAt(x / 2, top - 1), QString());
        const int inside = luminance(picture.pixel(x, 2 * top + 3));
        if (k.black())
            QVERIFY2(inside < 70, qPrintable(QString("%1: %2").arg(k.note).arg(inside)));
        else
            QVERIFY2(inside > 150, qPrintable(QString("%1: %2").arg(k.note).arg(inside)));
        // Above the band no white key shows.
        QVERIFY2(luminance(picture.pixel(x, 2 * top - 8)) < 100, qPrintable(k.note));
        const QImage overlay = BoardTestKit::overlayImage(":/Piano_" + QString::number(k.number) + ".png");
        QVERIFY2(qAlpha(overlay.pixel(x, 2 * top + 3)) > 0, qPrintable(k.note));
    }
}

STRUMVALE_APP_TEST_MAIN(tst_BoardPictures)

#include "tst_BoardPictures.moc"
