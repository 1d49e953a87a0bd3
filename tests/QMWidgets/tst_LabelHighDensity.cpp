// Label on a screen of device pixel ratio 2: the picture is scaled to the
// label's size in device pixels and drawn into logical pixels, so a picture
// with detail down to single device pixels keeps it.

#include <QMWidgets/App.h>
#include <QMWidgets/Label.h>

#include <QPainter>
#include <QtTest>

using QMWidgets::Label;

class tst_LabelHighDensity : public QObject
{
    Q_OBJECT
private slots:
    void fitModeKeepsSingleDevicePixels()
    {
        QCOMPARE(QMWidgets::App::devicePixelRatio(), 2.0);
        // One-pixel columns, black and white, 50 x 100: exactly the size
        // that fits a 100 x 50 label at ratio 2 (200 x 100 device pixels).
        QImage stripes(50, 100, QImage::Format_RGB32);
        for (int y = 0; y < stripes.height(); ++y)
            for (int x = 0; x < stripes.width(); ++x)
                stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        Label label;
        label.setPixmap(QPixmap::fromImage(stripes));
        label.resize(100, 50);
        const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(200, 100));
        // Drawn at logical x = int((100 - 50 / 2) / 2) = 37, 25 wide: device
        // columns 74 to 123, each stripe one device pixel.
        for (int x = 74; x < 124; ++x) {
            const int grey = qGray(image.pixel(x, 50));
            QVERIFY2((x - 74) % 2 ? grey > 230 : grey < 25, qPrintable(QString("column %1: %2").arg(x).arg(grey)));
        }
    }

    void coverModeFillsTheDevicePixels()
    {
        QImage red(10, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        Label label;
        label.setFillMode(1);
        label.setPixmap(QPixmap::fromImage(red));
        label.resize(100, 50);
        const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(200, 100));
        for (const QPoint& p : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 99), QPoint(199, 99)})
            QCOMPARE(QColor(image.pixel(p)), QColor(Qt::red));
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QMWidgets::App app(argc, argv, "Halvory", "Strumvale");
    tst_LabelHighDensity tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_LabelHighDensity.moc"
