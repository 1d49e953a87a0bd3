// The viewer library on a screen of device pixel ratio 2: thumbnails, the
// preview, the viewer and the simple viewer read and scale for the device
// pixels they are drawn on, so a picture's one-pixel detail stays one device
// pixel wide instead of being read at the logical size and doubled.

#include <QMViewer/PreviewArea.h>
#include <QMViewer/SimpleViewer.h>
#include <QMViewer/Thumbnail.h>
#include <QMViewer/Viewer.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using QMViewer::PreviewArea;
using QMViewer::SimpleViewer;
using QMViewer::Thumbnail;
using QMViewer::Viewer;

namespace {

QImage filled(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// One-pixel columns, black and white.
QImage stripes(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// Neighbours along row y, from x = from to x = to, that are plainly one black
// and one white.
int alternations(const QImage& image, int y, int from, int to)
{
    int count = 0;
    for (int x = from; x < to; ++x) {
        const int a = qGray(image.pixel(x, y));
        const int b = qGray(image.pixel(x + 1, y));
        count += (a < 40 && b > 215) || (a > 215 && b < 40);
    }
    return count;
}

} // namespace

class tst_ViewerHighDensity : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void thumbnailHoldsTwiceItsLogicalPixels_data();
    void thumbnailHoldsTwiceItsLogicalPixels();
    void widgetsDrawOnePixelPerDevicePixel_data();
    void widgetsDrawOnePixelPerDevicePixel();
};

void tst_ViewerHighDensity::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void tst_ViewerHighDensity::thumbnailHoldsTwiceItsLogicalPixels_data()
{
    QTest::addColumn<QVariant>("picture");
    const QImage wide = filled(QSize(400, 200), Qt::red);
    QPixmap dense = QPixmap::fromImage(filled(QSize(160, 80), Qt::red));
    dense.setDevicePixelRatio(2);
    QTest::newRow("image") << QVariant(wide);
    QTest::newRow("pixmap") << QVariant(QPixmap::fromImage(wide));
    // A picture already made for the dense screen is taken by its pixels,
    // not drawn at half of them.
    QTest::newRow("pixmap of ratio 2") << QVariant(dense);
}

// An 80 x 80 thumbnail of a 2:1 picture at ratio 2: 160 x 160 pixels, the
// picture in rows 40 to 119 and across the whole width.
void tst_ViewerHighDensity::thumbnailHoldsTwiceItsLogicalPixels()
{
    QFETCH(QVariant, picture);
    const Thumbnail thumbnail = picture.type() == QVariant::Image
        ? Thumbnail(80, 80, picture.value<QImage>(), 2)
        : Thumbnail(80, 80, picture.value<QPixmap>(), 2);
    QCOMPARE(thumbnail.size(), QSize(160, 160));
    QCOMPARE(thumbnail.devicePixelRatio(), 2.0);
    const QImage pixels = thumbnail.toImage();
    for (const QPoint& red : {QPoint(0, 40), QPoint(159, 40), QPoint(0, 119), QPoint(159, 119), QPoint(80, 80)})
        QCOMPARE(pixels.pixelColor(red), QColor(Qt::red));
    for (const QPoint& grey : {QPoint(80, 39), QPoint(80, 120), QPoint(0, 0), QPoint(159, 159)})
        QCOMPARE(pixels.pixelColor(grey), QColor(Qt::darkGray));
}

void tst_ViewerHighDensity::widgetsDrawOnePixelPerDevicePixel_data()
{
    QTest::addColumn<QString>("widget");
    QTest::newRow("preview area") << "preview area";
    QTest::newRow("viewer") << "viewer";
    QTest::newRow("simple viewer") << "simple viewer";
}

// A 100 x 50 widget is 200 x 100 device pixels; a picture of exactly that
// many pixels is shown one to one, its columns still alternating.
void tst_ViewerHighDensity::widgetsDrawOnePixelPerDevicePixel()
{
    QFETCH(QString, widget);
    QTemporaryDir dir;
    const QString path = dir.filePath("stripes.png");
    QVERIFY(stripes(QSize(200, 100)).save(path, "PNG"));

    std::unique_ptr<QWidget> shown;
    std::function<bool()> loading;
    if (widget == "simple viewer") {
        auto* viewer = new SimpleViewer;
        viewer->resize(100, 50);
        viewer->slotSetItem(path);
        loading = [viewer] { return viewer->isLoading(); };
        shown.reset(viewer);
    } else {
        PreviewArea* area = widget == "viewer" ? new Viewer : new PreviewArea;
        area->resize(100, 50);
        area->displayItem(path);
        loading = [area] { return area->isLoading(); };
        shown.reset(area);
    }
    shown->grab();
    QVERIFY(QTest::qWaitFor([&] { return !loading(); }, 10000));
    const QImage image = shown->grab().toImage();
    QCOMPARE(image.size(), QSize(200, 100));
    // Inside the preview's two-pixel box (four device pixels).
    QCOMPARE(alternations(image, 50, 8, 191), 191 - 8);
    if (auto* area = qobject_cast<PreviewArea*>(shown.get())) {
        QCOMPARE(area->displayedPixmap().size(), QSize(200, 100));
        QCOMPARE(area->displayedPixmap().devicePixelRatio(), 2.0);
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    tst_ViewerHighDensity tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_ViewerHighDensity.moc"
