// The size a picture file announces, read before decoding, and the refusal
// of pictures larger than their limit.

#include "HugeHeaderPictures.h"

#include <QMViewer/PictureHeader.h>

#include <QtTest>

#include <sys/stat.h>

using QMViewer::PictureHeader;

class tst_PictureHeader : public QObject
{
    Q_OBJECT
private slots:
    void announcedSize_data();
    void announcedSize();
    void onlyRegularFilesWithinTheLimitAreRead();
    void contentDecidesNotTheName_data();
    void contentDecidesNotTheName();
};

void tst_PictureHeader::announcedSize_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("size");
    for (const QString& format : HugeHeaderPictures::formats()) {
        for (const QSize& size : { QSize(20000, 20000), QSize(4097, 4096), QSize(65000, 3), QSize(600, 400) })
            QTest::newRow(qPrintable(QString("%1 %2 x %3").arg(format).arg(size.width()).arg(size.height())))
                << format << size;
    }
}

void tst_PictureHeader::announcedSize()
{
    QFETCH(QString, format);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString path = dir.filePath("picture." + format);
    QVERIFY(HugeHeaderPictures::write(path, HugeHeaderPictures::picture(format, size.width(), size.height())));
    // Read from the header alone: the files are a few hundred bytes.
    QVERIFY(QFileInfo(path).size() < 1000);
    // Qt's readers refuse some sizes outright (a JPEG side above 65500, a
    // BMP larger than its file can hold): no size is told then.
    const QSize announced = PictureHeader::announcedSize(path);
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels <= 4096 * 4096)
        QCOMPARE(announced, size);
    else
        QVERIFY2(announced == size || !announced.isValid(), qPrintable(QString("%1 x %2").arg(announced.width()).arg(announced.height())));
    QVERIFY(PictureHeader::read(path, pixels - 1).isNull());
}

void tst_PictureHeader::onlyRegularFilesWithinTheLimitAreRead()
{
    QTemporaryDir dir;
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = dir.filePath("small.png");
    QVERIFY(image.save(png));
    QCOMPARE(PictureHeader::read(png, 600).size(), QSize(30, 20));
    QVERIFY(PictureHeader::read(png, 599).isNull());

    const QString fifo = dir.filePath("pipe.png");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QVERIFY(PictureHeader::read(fifo, 1 << 30).isNull());
    QVERIFY(PictureHeader::read(dir.path(), 1 << 30).isNull());
    QVERIFY(PictureHeader::read(dir.filePath("missing.png"), 1 << 30).isNull());
}

void tst_PictureHeader::contentDecidesNotTheName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("announced");
    // Commas read as a GIF screen of 11308 x 11308, were the name believed.
    QTest::newRow("no GIF named .gif") << "cover.gif" << QByteArray("MX,,,,,/,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,4")
                                       << QSize();
    // Qt's own guess at the format runs its GIF reader over this, which
    // decodes a screen of gigabytes as it guesses.
    QTest::newRow("no picture at all named .gif")
        << "cover.gif" << QByteArray::fromHex("9c4dffffff2e4d2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2c2cffefffffffff5034")
        << QSize();
    QByteArray bigFrame = HugeHeaderPictures::gif(1, 1);
    qToLittleEndian<quint16>(20000, bigFrame.data() + 32);
    qToLittleEndian<quint16>(30000, bigFrame.data() + 34);
    QTest::newRow("frame beyond the screen") << "frame.gif" << bigFrame << QSize(20000, 30000);
    QTest::newRow("GIF named .png") << "cover.png" << HugeHeaderPictures::gif(20000, 20000) << QSize(20000, 20000);
    QTest::newRow("text named .jpg") << "cover.jpg" << QByteArray("just some text") << QSize();
}

void tst_PictureHeader::contentDecidesNotTheName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QSize, announced);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(HugeHeaderPictures::write(path, content));
    QCOMPARE(PictureHeader::announcedSize(path), announced);
    QVERIFY(PictureHeader::read(path, 4096 * 4096).isNull());
}

QTEST_GUILESS_MAIN(tst_PictureHeader)
#include "tst_PictureHeader.moc"
