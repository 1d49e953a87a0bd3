// The icon view on a screen of device pixel ratio 2: thumbnails keep their
// 80 x 80 logical size and are read and drawn at 160 x 160 device pixels, so
// a picture's one-pixel detail stays one device pixel wide on screen.

#include <QMWidgets/IconView.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using QMWidgets::IconView;

namespace {

// One-pixel columns, black and white.
QImage stripes(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// The most neighbours along any one row of the area that are plainly one
// black and one white.
int mostAlternations(const QImage& image, const QRect& area)
{
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int count = 0;
        for (int x = area.left(); x < area.right(); ++x) {
            const int a = qGray(image.pixel(x, y));
            const int b = qGray(image.pixel(x + 1, y));
            count += (a < 40 && b > 215) || (a > 215 && b < 40);
        }
        most = qMax(most, count);
    }
    return most;
}

bool listed(const IconView& view)
{
    return QTest::qWaitFor([&view] { return !view.isListing(); }, 20000);
}

} // namespace

class tst_IconViewHighDensity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }
    void thumbnailHoldsTwiceItsLogicalPixels_data();
    void thumbnailHoldsTwiceItsLogicalPixels();
    void iconIsDrawnPixelForPixel();
};

void tst_IconViewHighDensity::thumbnailHoldsTwiceItsLogicalPixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("picture") << "stripes.png";
    QTest::newRow("damaged picture") << "damaged.jpg";
}

void tst_IconViewHighDensity::thumbnailHoldsTwiceItsLogicalPixels()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    if (name.startsWith("stripes")) {
        QVERIFY(stripes(QSize(320, 160)).save(dir.filePath(name), "PNG"));
    } else {
        QFile damaged(dir.filePath(name));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("\xff\xd8\xff\xe0 not the rest of a JPEG");
    }
    IconView view;
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(view.count(), 1);
    const QPixmap thumbnail = view.item(0)->data(Qt::UserRole).value<QPixmap>();
    QCOMPARE(thumbnail.size(), QSize(160, 160));
    QCOMPARE(thumbnail.devicePixelRatio(), 2.0);
    QCOMPARE(view.iconSize(), QSize(80, 80));
    QCOMPARE(view.item(0)->icon().actualSize(QSize(80, 80)), QSize(80, 80));
}

// A 160 x 80 picture is the thumbnail's width in device pixels: drawn in the
// view, all its columns alternate still. A thumbnail handed to the style as
// 80 x 80 pixels would show them as grey.
void tst_IconViewHighDensity::iconIsDrawnPixelForPixel()
{
    QTemporaryDir dir;
    QVERIFY(stripes(QSize(160, 80)).save(dir.filePath("stripes.png"), "PNG"));
    IconView view;
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(view.count(), 1);
    const QRect cell = view.visualItemRect(view.item(0));
    const QImage shot = view.viewport()->grab().toImage();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    const QRect device(cell.topLeft() * 2, cell.size() * 2);
    QVERIFY2(mostAlternations(shot, device.intersected(shot.rect())) >= 155,
             qPrintable(QString::number(mostAlternations(shot, device.intersected(shot.rect())))));
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_IconViewHighDensity tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_IconViewHighDensity.moc"
