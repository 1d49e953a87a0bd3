#include "AppTestMain.h"
#include "ChordPixels.h"

#include <QMMusic/ChordTabView.h>

using QMMusic::ChordTabView;

class tst_ChordTabView : public QObject
{
    Q_OBJECT
private slots:
    void banjoTablature_data();
    void banjoTablature();
    void frettedStringsShowTheirFret();
    void lettersStandAtTheRightOfTheStaff();
    void numbersStandOnTheirLinesApart_data();
    void numbersStandOnTheirLinesApart();
    void lettersAreNotStruckThrough_data();
    void lettersAreNotStruckThrough();
};

namespace {
// Where an image is dark and another is not, within an area.
QRect darkerIn(const QImage& image, const QImage& other, const QRect& area)
{
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isDark(image, x, y) && !isDark(other, x, y))
                ink |= QRect(x, y, 1, 1);
    return ink;
}
} // namespace

// Banjo "A" (X2222) in 300 × 200, drawn without antialiasing: lines at
// y 46, 77, 108, 139, 170 from x 40 to 260, pen 4 wide; a double bar at
// x 40 and 44.
void tst_ChordTabView::banjoTablature_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("dark");
    QTest::newRow("line 1") << QPoint(100, 46) << true;
    QTest::newRow("line 2") << QPoint(100, 77) << true;
    QTest::newRow("line 3") << QPoint(100, 108) << true;
    QTest::newRow("line 4") << QPoint(100, 139) << true;
    QTest::newRow("line 5") << QPoint(100, 170) << true;
    QTest::newRow("line 5 right end") << QPoint(259, 170) << true;
    QTest::newRow("between lines") << QPoint(100, 61) << false;
    QTest::newRow("left of staff") << QPoint(34, 77) << false;
    QTest::newRow("right of staff") << QPoint(266, 77) << false;
    QTest::newRow("bar 1") << QPoint(40, 92) << true;
    QTest::newRow("bar 2") << QPoint(44, 92) << true;
    QTest::newRow("right of bars") << QPoint(48, 92) << false;
    QTest::newRow("bars start at the top line") << QPoint(40, 40) << false;
    QTest::newRow("bars end at the bottom line") << QPoint(42, 176) << false;
}

void tst_ChordTabView::banjoTablature()
{
    QFETCH(QPoint, point);
    QFETCH(bool, dark);
    ChordTabView view;
    view.setInstrument("banjo");
    view.setChord(0, {-1, 2, 2, 2, 2}, "A");
    const QImage image = renderWidget(view, QSize(300, 200));
    // Without antialiasing the pen leaves pure black or pure white.
    const QRgb pixel = image.pixel(point);
    QCOMPARE(QColor(pixel), dark ? QColor(Qt::black) : QColor(Qt::white));
}

void tst_ChordTabView::frettedStringsShowTheirFret()
{
    ChordTabView view;
    view.setInstrument("banjo");
    view.setChord(0, {-1, 2, 2, 2, 2}, "A");
    const QImage image = renderWidget(view, QSize(300, 200));
    // The digit's baseline is 13 below its line, starting at x 150; the
    // unplayed fifth string (bottom line) shows nothing.
    for (int k = 1; k <= 4; ++k) {
        const int y = 15 + k * 31;
        QVERIFY2(hasDarkPixel(image, QRect(150, y + 3, 18, 9)), qPrintable(QString::number(k)));
    }
    QVERIFY(!hasDarkPixel(image, QRect(120, 173, 80, 27)));

    // An open string shows 0, a fret of 10 its two digits.
    view.setChord(0, {0, 10, -1, -1, -1}, "x");
    const QImage other = renderWidget(view, QSize(300, 200));
    QVERIFY(hasDarkPixel(other, QRect(150, 173, 18, 9)));
    QVERIFY(hasDarkPixel(other, QRect(168, 142, 16, 9)));  // second digit of 10
    QVERIFY(!hasDarkPixel(other, QRect(120, 80, 80, 26))); // strings 1..3 not played
}

void tst_ChordTabView::lettersStandAtTheRightOfTheStaff()
{
    ChordTabView view;
    view.setInstrument("banjo");
    view.setChord(0, {-1, 2, 2, 2, 2}, "A");
    const QImage image = renderWidget(view, QSize(300, 200));
    // "T", "A", "B" right-aligned inside x 40..260, centred on the staff.
    QVERIFY(hasDarkPixel(image, QRect(240, 80, 19, 8)));
    QVERIFY(hasDarkPixel(image, QRect(240, 143, 19, 8)));
    QVERIFY(!hasDarkPixel(image, QRect(263, 40, 37, 160)));
    QVERIFY(!hasDarkPixel(image, QRect(180, 80, 50, 8)));
}

void tst_ChordTabView::numbersStandOnTheirLinesApart_data()
{
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QVector<int>>("fingering");
    QTest::addColumn<QSize>("size");
    // The sizes the chord pages give their tablature, and larger.
    QTest::newRow("guitar A") << "guitar" << QVector<int>{0, 0, 2, 2, 2, 0} << QSize(350, 100);
    QTest::newRow("guitar high") << "guitar" << QVector<int>{10, 12, 12, 11, 10, 10} << QSize(350, 100);
    QTest::newRow("guitar large") << "guitar" << QVector<int>{3, 2, 0, 0, 0, 3} << QSize(300, 200);
    QTest::newRow("banjo") << "banjo" << QVector<int>{0, 2, 0, 1, 0} << QSize(350, 100);
    QTest::newRow("ukulele") << "ukulele" << QVector<int>{0, 0, 0, 3} << QSize(350, 80);
    QTest::newRow("balalaika") << "balalaika" << QVector<int>{7, 7, 9} << QSize(300, 150);
}

// Every number centred on its line, a gap cut in the line on both sides of
// it, and clear of the numbers above and below, of the name and of the
// view's edge.
void tst_ChordTabView::numbersStandOnTheirLinesApart()
{
    QFETCH(QString, instrument);
    QFETCH(QVector<int>, fingering);
    QFETCH(QSize, size);
    ChordTabView view;
    view.setInstrument(instrument);
    view.setChord(0, QVector<int>(fingering.size(), -1), "Amaj7");
    const QImage empty = renderWidget(view, size);
    view.setChord(0, fingering, "Amaj7");
    const QImage image = renderWidget(view, size);
    const int w = size.width(), h = size.height(), n = fingering.size();
    const int s = (h - 10) / (n + 1);
    const int pen = qMax(1, h / 50);
    QRect above;
    for (int k = 1; k <= n; ++k) {
        const int y = 15 + k * s;
        const QRect band(46, y - s / 2, w - 87, s);
        const QRect ink = darkerIn(image, empty, band);
        const QString where = QString("line %1: ink %2,%3 %4x%5").arg(k).arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height());
        QVERIFY2(!ink.isEmpty(), qPrintable(where));
        QVERIFY2(std::abs(ink.top() + ink.bottom() - 2 * y) <= 3, qPrintable(where + " is off its line"));
        if (k == 1) {
            // The name's ink above the staff, in the number's columns.
            for (int row = 0; row < y - pen; ++row)
                for (int x = ink.left() - 2; x <= ink.right() + 2; ++x)
                    if (isDark(empty, x, row))
                        above |= QRect(x, row, 1, 1);
        }
        QVERIFY2(above.isEmpty() || ink.top() > above.bottom() + 2,
                 qPrintable(where + " touches what stands above it"));
        QVERIFY2(ink.bottom() < h - 2, qPrintable(where + " touches the edge"));
        // The line is broken right beside the number, and whole further out.
        QVERIFY2(!isDark(image, ink.left() - 1, y) && !isDark(image, ink.right() + 1, y),
                 qPrintable(where + " is struck through"));
        QVERIFY2(isDark(image, ink.left() - s, y) && isDark(image, ink.right() + s, y),
                 qPrintable(where + ": the line is gone"));
        above = ink;
    }
}

void tst_ChordTabView::lettersAreNotStruckThrough_data()
{
    QTest::addColumn<int>("strings");
    QTest::addColumn<QSize>("size");
    QTest::newRow("guitar") << 6 << QSize(350, 100);
    QTest::newRow("guitar large") << 6 << QSize(300, 200);
    QTest::newRow("banjo") << 5 << QSize(350, 100);
    QTest::newRow("mandolin") << 4 << QSize(300, 200);
    QTest::newRow("balalaika") << 3 << QSize(350, 100);
}

// Where a line meets the T, A and B at the staff's right end it stops short
// of the letter: each line that crosses the letters' height has a white gap
// among them.
void tst_ChordTabView::lettersAreNotStruckThrough()
{
    QFETCH(int, strings);
    QFETCH(QSize, size);
    ChordTabView view;
    view.setInstrument("guitar");
    view.setChord(0, QVector<int>(strings, -1), "A");
    const QImage image = renderWidget(view, size);
    const int w = size.width(), h = size.height();
    const int s = (h - 10) / (strings + 1);
    const int pen = qMax(1, h / 50);
    auto onLine = [&](int y) {
        for (int k = 1; k <= strings; ++k)
            if (std::abs(y - (15 + k * s)) <= pen)
                return true;
        return false;
    };
    // The letters' height: dark rows off the lines at the right end.
    int top = h, bottom = -1;
    for (int y = 15 + s; y <= 15 + strings * s; ++y)
        if (!onLine(y) && hasDarkPixel(image, QRect(w - 40 - 2 * s, y, 2 * s, 1))) {
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    QVERIFY(bottom > top);
    int crossing = 0;
    for (int k = 1; k <= strings; ++k) {
        const int y = 15 + k * s;
        if (y <= top || y >= bottom)
            continue;
        ++crossing;
        bool gap = false;
        for (int x = w - 40 - 2 * s; x < w - 40 && !gap; ++x)
            gap = !isDark(image, x, y);
        QVERIFY2(gap, qPrintable(QString("line %1 strikes through the letters").arg(k)));
    }
    QVERIFY(crossing >= 1);
}

STRUMVALE_APP_TEST_MAIN(tst_ChordTabView)
#include "tst_ChordTabView.moc"
