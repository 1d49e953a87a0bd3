/*
 * Checks which picture ID3Info gives as the cover of a sound file. Each test fills a temporary
 * folder, builds an ID3Info for a path in that folder and looks at cover(). The pictures differ in
 * size, so the size of the cover tells which file was taken. Where a picture must be passed over,
 * its name sorts first and a good one follows, so the test passes only if the search goes on after
 * the bad one.
 */
#include <QMMultiMedia/ID3Info.h>

#include "HugeHeaderPictures.h"

#include <QtTest>

#include <sys/stat.h>

using QMMultiMedia::ID3Info;

class tst_ID3Info : public QObject
{
    Q_OBJECT
private slots:
    void firstLoadablePictureOfTheFolder_data();
    void firstLoadablePictureOfTheFolder();
    void noPictureNoCover();
    void copiesShareTheCover();
    void picturesLargerThanACoverArePassedOver_data();
    void picturesLargerThanACoverArePassedOver();
    void onlyRegularFilesAreRead();

private:
    static void writePicture(const QString& path, int side, const char* format);
};

// A failing QVERIFY in here marks the test as failed but returns only from this helper, so the
// calling test still runs on.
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
    // The unnamed QFile is closed at the end of the statement and leaves an empty file, so no
    // cover can come from inside the song.
    QFile(dir.filePath("song.mp3")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("a.txt")).open(QIODevice::WriteOnly);
    if (firstBroken) {
        // The name fits but the content does not decode. The file is flushed and closed at the end
        // of this block, before ID3Info looks at the folder.
        QFile broken(dir.filePath("a.jpg"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    } else {
        writePicture(dir.filePath("a.jpg"), 10, "JPG");
    }
    writePicture(dir.filePath("b.png"), 20, "PNG");

    const ID3Info info(dir.filePath("song.mp3"));
    QVERIFY(!info.cover().isNull());
    // With a broken a.jpg the 20 pixel b.png must be taken; otherwise the 10 pixel a.jpg wins
    // although b.png is larger.
    QCOMPARE(info.cover().size(), QSize(side, side));
}

void tst_ID3Info::noPictureNoCover()
{
    QTemporaryDir dir;
    QFile(dir.filePath("alone.mp3")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("cover.txt")).open(QIODevice::WriteOnly);
    QVERIFY(ID3Info(dir.filePath("alone.mp3")).cover().isNull());
    // A folder that does not exist must also end in a null cover.
    QVERIFY(ID3Info(dir.filePath("missing/folder/x.mp3")).cover().isNull());
}

void tst_ID3Info::copiesShareTheCover()
{
    QTemporaryDir dir;
    writePicture(dir.filePath("front.png"), 12, "PNG");
    const ID3Info info(dir.filePath("track.wav"));
    const ID3Info copy = info;
    // Equal cache keys mean that both objects refer to the same image data; a picture loaded a
    // second time would have a new key.
    QCOMPARE(copy.cover().cacheKey(), info.cover().cacheKey());
}

void tst_ID3Info::picturesLargerThanACoverArePassedOver_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("taken");
    for (const QString& format : HugeHeaderPictures::formats()) {
        const QByteArray name = format.toLatin1();
        QTest::newRow(name + " 20000 x 20000") << format << 20000 << 20000 << false;
        QTest::newRow(name + " 65535 x 65535") << format << 65535 << 65535 << false;
        // Just over the edge: 4097 x 4096 is 16781312 pixels, one column of 4096 more than a
        // square of 4096. The flat row below has only 300 lines but still 19660500 pixels.
        QTest::newRow(name + " 4097 x 4096") << format << 4097 << 4096 << false;
        QTest::newRow(name + " wide and flat") << format << 65535 << 300 << false;
    }
    // A real cover's size is taken.
    QTest::newRow("gif 600 x 600") << "gif" << 600 << 600 << true;
}

void tst_ID3Info::picturesLargerThanACoverArePassedOver()
{
    QFETCH(QString, format);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    QVERIFY(HugeHeaderPictures::write(dir.filePath("a." + format),
                                      HugeHeaderPictures::picture(format, width, height)));
    writePicture(dir.filePath("b.png"), 20, "PNG");
    const ID3Info info(dir.filePath("song.mp3"));
    // A size of 20 x 20 shows that the oversized a.* was skipped and b.png used in its place.
    QCOMPARE(info.cover().size(), taken ? QSize(width, height) : QSize(20, 20));
}

void tst_ID3Info::onlyRegularFilesAreRead()
{
    // A named pipe with a picture's name would block the read for ever:
    // nobody writes to it.
    QTemporaryDir dir;
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("a.jpg")).constData(), 0600) == 0);
    // The link leads to the same pipe under a second picture name, so the kind of file has to be
    // judged by the link's target.
    QVERIFY(QFile::link(dir.filePath("a.jpg"), dir.filePath("b.gif")));
    writePicture(dir.filePath("c.png"), 14, "PNG");
    const ID3Info info(dir.filePath("song.mp3"));
    QCOMPARE(info.cover().size(), QSize(14, 14));
}

QTEST_MAIN(tst_ID3Info)
#include "tst_ID3Info.moc"
