#include "AppTestMain.h"
#include "ChordPixels.h"
#include "ChordTestResource.h"

#include <QMMusic/ChordStandardView.h>

#include <QPainter>

using QMMusic::ChordStandardView;

namespace {
const QVector<int> kBanjoA = {-1, 2, 2, 2, 2};
}

class tst_ChordStandardView : public QObject
{
    Q_OBJECT
private slots:
    void banjoDiagram_data();
    void banjoDiagram();
    void banjoFretNumbersSitOnTheLowestLine();
    void bass2StartsAtFretFiveWithoutNut_data();
    void bass2StartsAtFretFiveWithoutNut();
    void plainInstrumentsHaveSevenFretLines();
    void emptyChordIsWhite();
    void pianoDrawsItsKeyPictureUnderTheName();
};

// Banjo "A" (X2222) in 300 × 200: strings at y 41, 72, 103, 134, 165;
// fret lines at x 30 + 40 i from 41 to 134; dots centred at x 90; a cross in
// the box x 5..24 on the bottom line.
void tst_ChordStandardView::banjoDiagram_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("dark");
    QTest::newRow("string 1") << QPoint(200, 41) << true;
    QTest::newRow("string 2") << QPoint(200, 72) << true;
    QTest::newRow("string 3") << QPoint(200, 103) << true;
    QTest::newRow("string 4") << QPoint(200, 134) << true;
    QTest::newRow("short string") << QPoint(200, 165) << true;
    QTest::newRow("strings end at W - 30") << QPoint(275, 72) << false;
    QTest::newRow("fret line 2") << QPoint(110, 88) << true;
    QTest::newRow("last fret line") << QPoint(270, 120) << true;
    QTest::newRow("frets stop above the short string") << QPoint(190, 150) << false;
    QTest::newRow("frets start at the top string") << QPoint(190, 34) << false;
    QTest::newRow("thick nut") << QPoint(34, 88) << true;
    QTest::newRow("right of nut") << QPoint(39, 88) << false;
    QTest::newRow("dot string 1") << QPoint(90, 47) << true;
    QTest::newRow("dot string 2") << QPoint(90, 78) << true;
    QTest::newRow("dot string 3") << QPoint(90, 109) << true;
    QTest::newRow("dot string 4") << QPoint(90, 140) << true;
    QTest::newRow("dot box left edge") << QPoint(82, 78) << true;
    QTest::newRow("dot box right edge") << QPoint(97, 78) << true;
    QTest::newRow("left of dot") << QPoint(77, 78) << false;
    QTest::newRow("right of dot") << QPoint(103, 78) << false;
    QTest::newRow("no dot in fret space 3") << QPoint(130, 78) << false;
    QTest::newRow("no dot on the short string") << QPoint(90, 171) << false;
    QTest::newRow("cross, one diagonal") << QPoint(10, 160) << true;
    QTest::newRow("cross, other diagonal") << QPoint(19, 160) << true;
    QTest::newRow("cross centre") << QPoint(14, 164) << true;
    QTest::newRow("inside cross") << QPoint(15, 157) << false;
    QTest::newRow("no marker left of the top string") << QPoint(14, 41) << false;
}

void tst_ChordStandardView::banjoDiagram()
{
    QFETCH(QPoint, point);
    QFETCH(bool, dark);
    ChordStandardView view;
    view.setInstrument("banjo");
    view.setChord(0, kBanjoA, "A");
    const QImage image = renderWidget(view, QSize(300, 200));
    if (dark)
        QVERIFY(isDark(image, point.x(), point.y()));
    else
        QVERIFY(isWhite(image, point.x(), point.y()));
}

void tst_ChordStandardView::banjoFretNumbersSitOnTheLowestLine()
{
    ChordStandardView view;
    view.setInstrument("banjo");
    view.setChord(0, kBanjoA, "A");
    const QImage image = renderWidget(view, QSize(300, 200));
    // The name stands at the top centre.
    QVERIFY(hasDarkPixel(image, QRect(130, 0, 40, 34)));
    QVERIFY(!hasDarkPixel(image, QRect(0, 0, 110, 26)));
    // Numbers 1..6 under the middle of each fret space, baseline y 165.
    for (int i = 1; i <= 6; ++i) {
        const int x = 30 + i * 40;
        QVERIFY2(hasDarkPixel(image, QRect(x - 23, 147, 13, 16)), qPrintable(QString::number(i)));
    }
    // Nothing below the lowest line.
    QVERIFY(!hasDarkPixel(image, QRect(30, 169, 260, 31)));
}

// "bass2" (four strings, s = 38, lines at 48, 86, 124, 162; 9 fret lines
// 30 px apart): 5 sits in the first fret space, 7 in the third.
void tst_ChordStandardView::bass2StartsAtFretFiveWithoutNut_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("dark");
    QTest::newRow("fret 5 dot in first space") << QPoint(45, 168) << true;
    QTest::newRow("fret 7 dot in third space") << QPoint(105, 54) << true;
    QTest::newRow("no fret 7 dot beyond") << QPoint(195, 54) << false;
    QTest::newRow("ring edge") << QPoint(5, 124) << true;
    QTest::newRow("ring top") << QPoint(15, 114) << true;
    QTest::newRow("ring hollow") << QPoint(15, 124) << false;
    QTest::newRow("cross") << QPoint(10, 81) << true;
    QTest::newRow("thin first fret line") << QPoint(30, 105) << true;
    QTest::newRow("no nut") << QPoint(34, 105) << false;
    QTest::newRow("ninth fret line") << QPoint(270, 105) << true;
    QTest::newRow("frets reach the lowest line") << QPoint(240, 150) << true;
}

void tst_ChordStandardView::bass2StartsAtFretFiveWithoutNut()
{
    QFETCH(QPoint, point);
    QFETCH(bool, dark);
    ChordStandardView view;
    view.setInstrument("bass2");
    view.setChord(0, {5, 0, -1, 7}, "X");
    const QImage image = renderWidget(view, QSize(300, 200));
    if (dark)
        QVERIFY(isDark(image, point.x(), point.y()));
    else
        QVERIFY(isWhite(image, point.x(), point.y()));
    // Eight numbered spaces, baseline at y 200.
    for (int i = 1; i <= 8; ++i)
        QVERIFY(hasDarkPixel(image, QRect(30 + i * 30 - 18, 183, 14, 16)));
}

void tst_ChordStandardView::plainInstrumentsHaveSevenFretLines()
{
    ChordStandardView view;
    view.setInstrument("guitar");
    view.setChord(0, {0, 0, 0, 0}, "E");
    const QImage image = renderWidget(view, QSize(300, 200));
    // d = 40: lines at 30..270; the last string carries frets too.
    for (int x = 70; x <= 270; x += 40)
        QVERIFY(isDark(image, x, 150));
    QVERIFY(isWhite(image, 90, 150));
    QVERIFY(isDark(image, 34, 105)); // nut
}

void tst_ChordStandardView::emptyChordIsWhite()
{
    ChordStandardView view;
    view.setInstrument("banjo");
    const QImage image = renderWidget(view, QSize(120, 90));
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3)
            QVERIFY(isWhite(image, x, y));
    }
}

void tst_ChordStandardView::pianoDrawsItsKeyPictureUnderTheName()
{
    auto* app = QMWidgets::App::instance();
    app->setLibraryPath("test-lib/");
    QVector<int> cMajor(24, -1);
    cMajor[0] = cMajor[4] = cMajor[7] = 0;

    ChordStandardView view;
    view.setInstrument("piano");
    view.setChord(44, cMajor, "C");

    // Missing picture: white, with only the name at the top.
    QImage image = renderWidget(view, QSize(300, 200));
    QVERIFY(isWhite(image, 150, 120));
    QVERIFY(hasDarkPixel(image, QRect(120, 0, 60, 36)));

    // A blue 3:1 key picture fits the width and is centred vertically.
    QImage keys(300, 100, QImage::Format_RGB32);
    keys.fill(QColor(0, 0, 200));
    ChordTestResource resource;
    QVERIFY(resource.add(":/test-lib/_resources/imgs/Chords/a_0XXX0XX0XXXX.png", keys, "png"));
    QVERIFY(resource.registerAll());
    image = renderWidget(view, QSize(300, 200));
    QCOMPARE(image.pixelColor(150, 120), QColor(0, 0, 200));
    QCOMPARE(image.pixelColor(5, 52), QColor(0, 0, 200));
    QVERIFY(isWhite(image, 150, 47));
    QVERIFY(isWhite(image, 150, 152));
    // The name box keeps the name readable over the picture.
    QVERIFY(hasDarkPixel(image, QRect(120, 0, 60, 36)));
    app->setLibraryPath(QString());
}

STRUMVALE_APP_TEST_MAIN(tst_ChordStandardView)
#include "tst_ChordStandardView.moc"
