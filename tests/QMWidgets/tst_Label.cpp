// Label: its own picture painted over QLabel's content, fitted and centred
// in mode 0, covering from the top-left in any other mode; checked on the
// pixels the label paints.

#include "PaintCounter.h"
#include "AppTestMain.h"

#include <QMWidgets/Label.h>

#include <QPainter>

using QMWidgets::Label;

namespace {

// Top half red, bottom half blue.
QPixmap halves(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width(), size.height() / 2, Qt::red);
    painter.fillRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2, Qt::blue);
    painter.end();
    return QPixmap::fromImage(image);
}

bool isRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; }

QImage paint(Label& label, const QSize& size)
{
    label.resize(size);
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The leftmost column that holds picture pixels on the given row, or -1.
int firstPictureColumn(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (isRed(image.pixel(x, y)) || isBlue(image.pixel(x, y)))
            return x;
    return -1;
}


} // namespace

class tst_Label : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(QMWidgets::App::devicePixelRatio(), 1.0); }

    void fitModeCentresTheWholePicture()
    {
        Label label;
        label.setPixmap(halves(QSize(10, 20)));
        const QImage image = paint(label, QSize(100, 50));
        // Scaled to 25 x 50, at x = int((100 - 25) / 2) = 37.
        QVERIFY(isRed(image.pixel(49, 10)));
        QVERIFY(isBlue(image.pixel(49, 40)));
        QVERIFY(!isRed(image.pixel(10, 25)) && !isBlue(image.pixel(10, 25)));
        QVERIFY(!isRed(image.pixel(90, 25)) && !isBlue(image.pixel(90, 25)));
        QCOMPARE(firstPictureColumn(image, 10), 37);
        QCOMPARE(firstPictureColumn(image, 40), 37);
        QVERIFY(isRed(image.pixel(61, 10)));
        QVERIFY(!isRed(image.pixel(62, 10)));
    }

    void oddLeftoverGoesToTheRightAfterTruncation()
    {
        Label label;
        label.setPixmap(halves(QSize(50, 50)));
        const QImage image = paint(label, QSize(101, 50));
        QCOMPARE(firstPictureColumn(image, 10), 25);
        QVERIFY(isBlue(image.pixel(74, 40)));
        QVERIFY(!isBlue(image.pixel(75, 40)));
    }

    void coverModesFillFromTheTopLeft_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("-1") << -1;
    }

    void coverModesFillFromTheTopLeft()
    {
        QFETCH(int, mode);
        Label label;
        label.setFillMode(mode);
        label.setPixmap(halves(QSize(10, 20)));
        const QImage image = paint(label, QSize(100, 50));
        // Scaled to 100 x 200 from (0, 0): only the red top quarter shows.
        QVERIFY(isRed(image.pixel(10, 40)));
        QVERIFY(isRed(image.pixel(90, 10)));
        QVERIFY(isRed(image.pixel(0, 0)));
        QVERIFY(isRed(image.pixel(99, 49)));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(qBlue(image.pixel(x, y)) < 60, qPrintable(QString("blue at %1,%2").arg(x).arg(y)));
    }

    void wideCoverPictureIsCutAtTheRight()
    {
        // A 40 x 10 picture in a 100 x 50 label: scaled to 200 x 50, so the
        // label shows its left half: the red top and the blue bottom.
        Label label;
        label.setFillMode(1);
        label.setPixmap(halves(QSize(40, 10)));
        const QImage image = paint(label, QSize(100, 50));
        QVERIFY(isRed(image.pixel(99, 5)));
        QVERIFY(isBlue(image.pixel(0, 45)));
        QVERIFY(isBlue(image.pixel(99, 45)));
    }

    void withoutPicturePaintsAsAPlainLabel()
    {
        Label label;
        label.setText("Side");
        label.setFrameShape(QFrame::Box);
        QLabel plain;
        plain.setText("Side");
        plain.setFrameShape(QFrame::Box);
        plain.resize(100, 50);
        QCOMPARE(paint(label, QSize(100, 50)), plain.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void ownPictureIsSeparateAndPaintedOverTheBase()
    {
        Label label;
        // QLabel's own picture, set through the base: green, fitted by QLabel.
        QPixmap green(100, 50);
        green.fill(Qt::green);
        static_cast<QLabel&>(label).setPixmap(green);
        QImage image = paint(label, QSize(100, 50));
        QVERIFY(qGreen(image.pixel(10, 25)) > 200);

        label.setPixmap(halves(QSize(10, 20)));
        QCOMPARE(label.QLabel::pixmap(Qt::ReturnByValue).size(), QSize(100, 50));
        image = paint(label, QSize(100, 50));
        // The base picture stays underneath, the label's own on top.
        QVERIFY(qGreen(image.pixel(10, 25)) > 200);
        QVERIFY(isRed(image.pixel(49, 10)));
    }

    void fillModeWaitsForTheNextPaintButAPictureRepaints()
    {
        Label label;
        label.resize(100, 50);
        label.setPixmap(halves(QSize(10, 20)));
        label.show();
        QVERIFY(QTest::qWaitForWindowExposed(&label));
        QCoreApplication::processEvents();
        PaintCounter counter(&label);

        label.setFillMode(1);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);

        label.setPixmap(halves(QSize(10, 20)));
        QTRY_VERIFY(counter.paints > 0);
        // The repaint that the picture asked for uses the stored mode.
        const QImage image = label.grab().toImage();
        QVERIFY(isRed(image.pixel(90, 10)));
    }
};

STRUMVALE_APP_TEST_MAIN(tst_Label)
#include "tst_Label.moc"
