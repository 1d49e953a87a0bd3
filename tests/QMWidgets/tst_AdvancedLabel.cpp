// AdvancedLabel: the picture fills the widget less its margin, turns 30
// brighter (and opaque) under the mouse, whatever its pixel format; presses
// report clicked().

#include <QMWidgets/AdvancedLabel.h>

#include <QBitmap>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using QMWidgets::AdvancedLabel;

namespace {
// The event can live on the stack because sendEvent delivers it before returning. The label has
// therefore changed state by the next line of the test, without a real pointer or an event loop.
void hover(QWidget& widget, bool on)
{
    QEvent event(on ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

// A new QPixmap holds undefined pixels until it is filled. Filling with a translucent colour keeps
// its alpha, which the translucent row depends on.
QPixmap filled(const QSize& size, const QColor& colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}
} // namespace

class tst_AdvancedLabel : public QObject
{
    Q_OBJECT
private slots:
    void pictureAndHover_data();
    void pictureAndHover();
    void oneBitPictureBrightens();
    void pressAndCursor();
};

void tst_AdvancedLabel::pictureAndHover_data()
{
    QTest::addColumn<QColor>("picture");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QPoint>("at");
    // A row with an invalid colour asks just that the pixel differs from the picture, so the
    // widget's background colour need not be known.
    QTest::addColumn<QColor>("expected"); // invalid: not the picture's colour
    const QColor blue(100, 150, 240);
    QTest::newRow("plain") << blue << 5 << false << QPoint(50, 30) << blue;
    // Each channel gains 30 and stops at 255: 100 gives 130, 150 gives 180, and 240 would give 270
    // and is held at 255.
    QTest::newRow("hovered clamps at 255") << blue << 5 << true << QPoint(50, 30) << QColor(130, 180, 255);
    QTest::newRow("picture's top left") << blue << 5 << false << QPoint(5, 5) << blue;
    // With margin 5 in a 100 x 60 label the picture covers x 5 to 94 and y 5 to 54. This point is
    // its last pixel, and x 95 in a later row is the first column of the right margin.
    QTest::newRow("picture's bottom right") << blue << 5 << true << QPoint(94, 54) << QColor(130, 180, 255);
    QTest::newRow("inside the margin") << blue << 5 << false << QPoint(4, 30) << QColor();
    QTest::newRow("right margin") << blue << 5 << true << QPoint(95, 30) << QColor();
    // Twice 30 uses up the whole height of 60, so nothing may be drawn even at the centre.
    QTest::newRow("margin 30 leaves no room") << blue << 30 << false << QPoint(50, 30) << QColor();
    QTest::newRow("hovered dark") << QColor(0, 10, 250) << 0 << true << QPoint(0, 0) << QColor(30, 40, 255);
    // Red rises from 200 to 230 and the others from 0 to 30, with the alpha of 51 dropped rather
    // than blended into the background.
    QTest::newRow("translucent turns opaque") << QColor(200, 0, 0, 51) << 0 << true << QPoint(50, 30)
                                                     << QColor(230, 30, 30);
}

void tst_AdvancedLabel::pictureAndHover()
{
    QFETCH(QColor, picture);
    QFETCH(int, margin);
    QFETCH(bool, hovered);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    AdvancedLabel label(nullptr);
    label.resize(100, 60);
    // 37 x 11 has other proportions than the picture area, so the corner rows pass only if the
    // picture is stretched to fill it.
    label.setPixmap(filled(QSize(37, 11), picture));
    label.setImageMargin(margin);
    hover(label, hovered);
    // grab() paints the widget into a pixmap, so the label need not be shown.
    const QImage shot = label.grab().toImage();
    const QColor seen = shot.pixelColor(at);
    if (expected.isValid())
        QCOMPARE(seen, expected);
    else
        QVERIFY2(seen.rgb() != picture.rgb(), qPrintable(seen.name()));

    // Leaving brings the plain picture back.
    if (hovered && expected.isValid() && picture.alpha() == 255) {
        hover(label, false);
        QCOMPARE(label.grab().toImage().pixelColor(at), picture);
    }
}

void tst_AdvancedLabel::oneBitPictureBrightens()
{
    // A 1-bit picture already of the picture area's size is not rescaled,
    // so it reaches the brightness pass in its own format.
    QBitmap bits(90, 50);
    // color1 paints as black, so the brightened pixel is 0 + 30 in every channel.
    bits.fill(Qt::color1);
    AdvancedLabel label(nullptr);
    label.resize(100, 60);
    label.setImageMargin(5);
    label.setPixmap(bits);
    hover(label, true);
    QCOMPARE(label.grab().toImage().pixelColor(50, 30), QColor(30, 30, 30));
}

void tst_AdvancedLabel::pressAndCursor()
{
    AdvancedLabel label(nullptr);
    label.resize(100, 60);
    QCOMPARE(label.minimumSize(), QSize(16, 16));
    QSignalSpy clicked(&label, &AdvancedLabel::clicked);
    // No release is sent, so the count of 2 shows that the press alone reports, for the right
    // button as well as the left.
    QTest::mousePress(&label, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mousePress(&label, Qt::RightButton, Qt::NoModifier, QPoint(20, 10));
    QCOMPARE(clicked.count(), 2);
    hover(label, true);
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    hover(label, false);
    QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(tst_AdvancedLabel)
#include "tst_AdvancedLabel.moc"
