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
};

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

STRUMVALE_APP_TEST_MAIN(tst_ChordTabView)
#include "tst_ChordTabView.moc"
