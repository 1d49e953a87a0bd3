// Reading a picture at the size it is shown: the size and the proportions
// asked for, and the same pixels as the whole picture decoded and scaled,
// whether the reader takes a reduced decode, scales the rest up or down, or
// reads the whole picture.

#include "AppTestMain.h"

#include <QMMusic/PictureAtSize.h>

#include <QPainter>
#include <QTemporaryDir>

using QMMusic::PictureAtSize;

namespace {

// A photograph-like picture with edges and gradients in every part, so that
// a shifted or wrongly scaled result shows.
QImage scene(const QSize& size)
{
    // A new QImage holds undefined pixels, so the gradient has to fill all of it before anything
    // else is drawn.
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(20, 30, 90));
    sky.setColorAt(1, QColor(230, 180, 60));
    painter.fillRect(picture.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    // Twelve ellipses in four columns and three rows, each with its own hue. The integer division
    // i / 4 picks the row: i = 5 is column 1, row 1, centred at (300, 600) in a picture of 800 by
    // 1200.
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(i * 30, 200, 120 + i * 10));
        painter.setPen(QPen(Qt::white, 6));
        painter.drawEllipse(QPointF(size.width() * (i % 4 + 0.5) / 4, size.height() * (i / 4 + 0.5) / 3),
                            size.width() / 10.0, size.height() / 14.0);
    }
    return picture;
}

// The mean absolute difference per colour channel, from 0 to 255. The loops follow the size of a,
// so b must be at least as large, and a must not be empty or the division is by zero. Red off by 9
// in every pixel, with green and blue equal, gives 3.
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return double(sum) / (3.0 * x.width() * x.height());
}

} // namespace

class tst_PictureAtSize : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // JPEG loses detail, but the tests compare with this file decoded again and not with the
        // drawn scene, so that loss is on both sides.
        QVERIFY(scene(QSize(800, 1200)).save(m_dir.filePath("tall.jpg"), "JPEG", 92));
        QVERIFY(scene(QSize(640, 480)).save(m_dir.filePath("wide.png"), "PNG"));
    }

    void sizesAndPixels_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("expected");
        // The mode goes through the table as an int and is cast back for the call to read().
        const int fit = Qt::KeepAspectRatio, cover = Qt::KeepAspectRatioByExpanding, exact = Qt::IgnoreAspectRatio;
        QTest::newRow("half, exactly") << "tall.jpg" << QSize(400, 600) << exact << QSize(400, 600);
        QTest::newRow("a little over half") << "tall.jpg" << QSize(412, 618) << exact << QSize(412, 618);
        QTest::newRow("well over half") << "tall.jpg" << QSize(533, 800) << exact << QSize(533, 800);
        QTest::newRow("an eighth and less") << "tall.jpg" << QSize(60, 90) << exact << QSize(60, 90);
        // The fitted width is 400 * 800 / 1200 = 266.67, cut to 266. Covering 300 by 300 keeps the
        // width and takes 300 * 1200 / 800 = 450 as the height.
        QTest::newRow("fitted") << "tall.jpg" << QSize(400, 400) << fit << QSize(266, 400);
        QTest::newRow("covering") << "tall.jpg" << QSize(300, 300) << cover << QSize(300, 450);
        QTest::newRow("larger than the file") << "tall.jpg" << QSize(1000, 1500) << exact << QSize(1000, 1500);
        QTest::newRow("not a JPEG") << "wide.png" << QSize(200, 200) << fit << QSize(200, 150);
    }

    void sizesAndPixels()
    {
        QFETCH(QString, file);
        QFETCH(QSize, asked);
        QFETCH(int, mode);
        QFETCH(QSize, expected);
        const QString path = m_dir.filePath(file);
        QCOMPARE(PictureAtSize::sourceSize(path), QImage(path).size());
        const QImage read = PictureAtSize::read(path, asked, Qt::AspectRatioMode(mode));
        // Has to come before the pixels are compared, since meanDifference relies on equal sizes.
        QCOMPARE(read.size(), expected);
        // The expected size already has the proportions worked out, so the whole picture is
        // stretched to exactly that size.
        const QImage reference = QImage(path).scaled(expected, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = meanDifference(read, reference);
        // The reader may scale in other steps than the reference, so small differences are
        // allowed: on average under 3 of 255 levels per channel.
        QVERIFY2(difference < 3, qPrintable(QString::number(difference)));
    }

    void nothingToRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("asked");
        QTest::newRow("missing file") << "none.jpg" << QSize(100, 100);
        QTest::newRow("not a picture") << "text.jpg" << QSize(100, 100);
        // The file is a good picture here, so only the width of zero can make the result null.
        QTest::newRow("empty size") << "tall.jpg" << QSize(0, 100);
    }

    void nothingToRead()
    {
        QFETCH(QString, file);
        QFETCH(QSize, asked);
        // Written anew for each row, with a picture's suffix but plain text inside. It is closed
        // before the read so that the text has reached the disk.
        QFile text(m_dir.filePath("text.jpg"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture at all");
        text.close();
        QVERIFY(PictureAtSize::read(m_dir.filePath(file), asked, Qt::KeepAspectRatio).isNull());
    }

private:
    // Shared by all the tests and removed with its files when the test object is destroyed.
    QTemporaryDir m_dir;
};

STRUMVALE_APP_TEST_MAIN(tst_PictureAtSize)
#include "tst_PictureAtSize.moc"
