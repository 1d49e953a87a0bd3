// The simple viewer: a picture file stretched over the widget, read once off
// the GUI thread and kept while the file and the size stay.
#include "HugeHeaderPictures.h"

#include <QMViewer/SimpleViewer.h>

#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using QMViewer::SimpleViewer;

namespace {

void writeFilled(const QString& path, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

// One-pixel columns, black and white: lost to grey when the picture is read
// or drawn at fewer pixels than it has.
QImage stripes(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return image;
}

// Neighbouring pixels along the middle row that are plainly one black and
// one white: every one of them for the columns drawn pixel for pixel.
int alternations(const QImage& image)
{
    int count = 0;
    for (int x = 0; x + 1 < image.width(); ++x) {
        const int a = qGray(image.pixel(x, image.height() / 2));
        const int b = qGray(image.pixel(x + 1, image.height() / 2));
        count += (a < 40 && b > 215) || (a > 215 && b < 40);
    }
    return count;
}

// The viewer as painted once its picture is read: the first paint asks for
// the read, which ends off the GUI thread.
QImage shown(SimpleViewer& viewer)
{
    viewer.grab();
    if (!QTest::qWaitFor([&viewer] { return !viewer.isLoading(); }, 10000))
        return QImage();
    return viewer.grab().toImage();
}

} // namespace

class tst_SimpleViewer : public QObject
{
    Q_OBJECT
private slots:
    void stretchesThePictureOverItself();
    void unreadableFileLeavesGrey_data();
    void unreadableFileLeavesGrey();
    void paintingKeepsWhatWasRead();
    void newFileShowsOnceRead();
    void unreadableFileAfterAPictureIsGrey();
    void grownViewerReadsThePictureAgain();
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
    const QImage shot = shown(viewer);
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
    QCOMPARE(shown(viewer).pixelColor(15, 15), QColor(Qt::darkGray));
    getrusage(RUSAGE_SELF, &usage);
    QVERIFY2(qint64(usage.ru_maxrss) * 1024 - before < 200LL * 1024 * 1024, "memory stays bounded");
}

// Painting draws what was read: a file changed on disk shows only once the
// path is set again, and the read happens off the GUI thread, after the
// paint that asked for it.
void tst_SimpleViewer::paintingKeepsWhatWasRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.png");
    writeFilled(path, QSize(40, 40), Qt::red);
    SimpleViewer viewer;
    viewer.resize(60, 40);
    viewer.slotSetItem(path);
    QCOMPARE(viewer.grab().toImage().pixelColor(30, 20), QColor(Qt::darkGray));
    QVERIFY(viewer.isLoading());
    QCOMPARE(shown(viewer).pixelColor(30, 20), QColor(Qt::red));

    writeFilled(path, QSize(40, 40), Qt::blue);
    for (int paint = 0; paint < 5; ++paint) {
        QCOMPARE(viewer.grab().toImage().pixelColor(30, 20), QColor(Qt::red));
        QVERIFY(!viewer.isLoading());
    }
    viewer.slotSetItem(path);
    QCOMPARE(shown(viewer).pixelColor(30, 20), QColor(Qt::blue));
}

// Another file: the picture before stands in until the new one is read, so
// that a quick change shows no grey between them.
void tst_SimpleViewer::newFileShowsOnceRead()
{
    QTemporaryDir dir;
    writeFilled(dir.filePath("red.png"), QSize(20, 20), Qt::red);
    writeFilled(dir.filePath("green.png"), QSize(20, 20), Qt::green);
    SimpleViewer viewer;
    viewer.resize(40, 40);
    viewer.slotSetItem(dir.filePath("red.png"));
    QCOMPARE(shown(viewer).pixelColor(20, 20), QColor(Qt::red));
    viewer.slotSetItem(dir.filePath("green.png"));
    QCOMPARE(viewer.grab().toImage().pixelColor(20, 20), QColor(Qt::red));
    QCOMPARE(shown(viewer).pixelColor(20, 20), QColor(Qt::green));
}

void tst_SimpleViewer::unreadableFileAfterAPictureIsGrey()
{
    QTemporaryDir dir;
    writeFilled(dir.filePath("red.png"), QSize(20, 20), Qt::red);
    QFile broken(dir.filePath("broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    SimpleViewer viewer;
    viewer.resize(40, 40);
    viewer.slotSetItem(dir.filePath("red.png"));
    QCOMPARE(shown(viewer).pixelColor(20, 20), QColor(Qt::red));
    viewer.slotSetItem(broken.fileName());
    QCOMPARE(shown(viewer).pixelColor(20, 20), QColor(Qt::darkGray));
}

// A picture read for a small viewer is read again, larger, once the viewer
// has grown: its one-pixel detail shows at the new size.
void tst_SimpleViewer::grownViewerReadsThePictureAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("stripes.png");
    QVERIFY(stripes(QSize(200, 100)).save(path, "PNG"));
    SimpleViewer viewer;
    viewer.resize(50, 25);
    viewer.slotSetItem(path);
    QVERIFY(!shown(viewer).isNull());
    viewer.resize(200, 100);
    // Meanwhile the small picture stretched.
    QVERIFY(alternations(viewer.grab().toImage()) < 100);
    QTRY_COMPARE_WITH_TIMEOUT(alternations(viewer.grab().toImage()), 199, 10000);
}

QTEST_MAIN(tst_SimpleViewer)
#include "tst_SimpleViewer.moc"
