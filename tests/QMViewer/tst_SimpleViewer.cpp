#include "HugeHeaderPictures.h"

#include <QMViewer/SimpleViewer.h>

#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using QMViewer::SimpleViewer;

class tst_SimpleViewer : public QObject
{
    Q_OBJECT
private slots:
    void stretchesThePictureOverItself();
    void unreadableFileLeavesGrey_data();
    void unreadableFileLeavesGrey();
};

void tst_SimpleViewer::stretchesThePictureOverItself()
{
    QTemporaryDir dir;
    QImage image(10, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(dir.filePath("tall.png"), "PNG"));

    SimpleViewer viewer;
    viewer.resize(80, 20);
    viewer.slotSetItem(dir.filePath("tall.png"));
    const QImage shot = viewer.grab().toImage();
    // Aspect ratio not kept: red from corner to corner.
    for (const QPoint& p : {QPoint(0, 0), QPoint(79, 19), QPoint(40, 10), QPoint(0, 19)})
        QCOMPARE(shot.pixelColor(p), QColor(Qt::red));
}

void tst_SimpleViewer::unreadableFileLeavesGrey_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a picture") << "broken.png" << QByteArray("not a picture");
    QTest::newRow("missing") << "missing.png" << QByteArray();
    // Read at every paint: a pipe would hold the window, a giant picture
    // would take 1.6 GB each time.
    QTest::newRow("named pipe") << "pipe.png" << QByteArray();
    QTest::newRow("20000 x 20000 announced") << "huge.jpg" << HugeHeaderPictures::jpeg(20000, 20000);
    QTest::newRow("20000 x 20000 GIF screen") << "huge.gif" << HugeHeaderPictures::gif(20000, 20000);
}

void tst_SimpleViewer::unreadableFileLeavesGrey()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (name.startsWith("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (!content.isEmpty())
        QVERIFY(HugeHeaderPictures::write(path, content));
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    QFile statm("/proc/self/statm");
    QVERIFY(statm.open(QIODevice::ReadOnly));
    const qint64 before = statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);

    SimpleViewer viewer;
    viewer.resize(30, 30);
    viewer.slotSetItem(path);
    QCOMPARE(viewer.grab().toImage().pixelColor(15, 15), QColor(Qt::darkGray));
    getrusage(RUSAGE_SELF, &usage);
    QVERIFY2(qint64(usage.ru_maxrss) * 1024 - before < 200LL * 1024 * 1024, "memory stays bounded");
}

QTEST_MAIN(tst_SimpleViewer)
#include "tst_SimpleViewer.moc"
