#include <QMMultiMedia/ID3Info.h>

#include <QtTest>

using QMMultiMedia::ID3Info;

class tst_ID3Info : public QObject
{
    Q_OBJECT
private slots:
    void firstLoadablePictureOfTheFolder_data();
    void firstLoadablePictureOfTheFolder();
    void noPictureNoCover();
    void copiesShareTheCover();

private:
    static void writePicture(const QString& path, int side, const char* format);
};

void tst_ID3Info::writePicture(const QString& path, int side, const char* format)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(path, format));
}

void tst_ID3Info::firstLoadablePictureOfTheFolder_data()
{
    QTest::addColumn<bool>("firstBroken");
    QTest::addColumn<int>("side");
    QTest::newRow("first by name") << false << 10;
    QTest::newRow("broken first is skipped") << true << 20;
}

void tst_ID3Info::firstLoadablePictureOfTheFolder()
{
    QFETCH(bool, firstBroken);
    QFETCH(int, side);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile(dir.filePath("song.mp3")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("a.txt")).open(QIODevice::WriteOnly);
    if (firstBroken) {
        QFile broken(dir.filePath("a.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    } else {
        writePicture(dir.filePath("a.jpg"), 10, "JPG");
    }
    writePicture(dir.filePath("b.png"), 20, "PNG");

    const ID3Info info(dir.filePath("song.mp3"));
    QVERIFY(!info.cover().isNull());
    QCOMPARE(info.cover().size(), QSize(side, side));
}

void tst_ID3Info::noPictureNoCover()
{
    QTemporaryDir dir;
    QFile(dir.filePath("alone.mp3")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("cover.txt")).open(QIODevice::WriteOnly);
    QVERIFY(ID3Info(dir.filePath("alone.mp3")).cover().isNull());
    QVERIFY(ID3Info(dir.filePath("missing/folder/x.mp3")).cover().isNull());
}

void tst_ID3Info::copiesShareTheCover()
{
    QTemporaryDir dir;
    writePicture(dir.filePath("front.png"), 12, "PNG");
    const ID3Info info(dir.filePath("track.wav"));
    const ID3Info copy = info;
    QCOMPARE(copy.cover().cacheKey(), info.cover().cacheKey());
}

QTEST_MAIN(tst_ID3Info)
#include "tst_ID3Info.moc"
