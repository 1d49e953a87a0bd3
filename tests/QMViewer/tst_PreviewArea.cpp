/*
 * Tests the preview widget and the thumbnails it is built on with real files in a temporary
 * directory. A test asks the area for a file, waits through settled() until loading ends, then
 * inspects the fitted pixmap, the placeholder text or a grab of the widget. Requests made through
 * the menu or the edit slot are caught with signal spies. The red and blue sample files are
 * written anew before each run, while other files stay in the shared directory until the end.
 */
#include "HugeHeaderPictures.h"
#include "OrientedPictures.h"

#include <QMViewer/PreviewArea.h>
#include <QMViewer/Thumbnail.h>

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using QMViewer::PreviewArea;
using QMViewer::Thumbnail;

namespace {

// Writes PNG data whatever the extension in the name. An empty string reports a failed save, which
// init() turns into a test failure.
QString writePicture(const QTemporaryDir& dir, const QString& name, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG"))
        return QString();
    return path;
}

// Searches depth first, comparing an entry's own text before entering its submenu. The text must
// match exactly, ampersand included; null means that no level has it.
QAction* findAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction* inner = findAction(action->menu(), text))
                return inner;
    }
    return nullptr;
}

// Files are read off the GUI thread; the area says when it has shown one.
bool settled(const PreviewArea& area)
{
    // qWaitFor keeps processing events, so a finished read can be delivered to the GUI thread
    // meanwhile. It gives false after 10 seconds, and returns at once if nothing is loading.
    return QTest::qWaitFor([&area] { return !area.isLoading(); }, 10000);
}

// Only an exact colour match counts, so blended edge pixels of a scaled picture are passed over.
bool anyPixelIs(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The memory the process holds now, and the most it has held, in bytes.
qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    // The second field of statm is the resident size in pages: with 4096-byte pages, 25000 pages
    // are 102400000 bytes.
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

qint64 peakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in units of 1024 bytes. The peak covers the whole life of the process
    // and never falls, so subtracting a current value from it can overstate the growth but not
    // hide it.
    return qint64(usage.ru_maxrss) * 1024;
}

// The picture the area holds, read at the size it was shown.
class OpenPreviewArea : public PreviewArea
{
public:
    // sourcePicture is not reachable from the tests themselves, so this subclass exposes its size.
    QSize heldSize() const { return sourcePicture.size(); }
};

bool rowIs(const QImage& image, int y, const QColor& colour)
{
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != colour)
            return false;
    return true;
}

} // namespace

class tst_PreviewArea : public QObject
{
    Q_OBJECT
private slots:
    // QTest calls init before every test function and every data row. This restores blue.png after
    // redisplayReadsTheFileAgain has overwritten it with magenta.
    void init();
    void newAreaIsAFramedGreyBox();
    void thumbnailCentresAFittedPicture_data();
    void thumbnailCentresAFittedPicture();
    void widePictureIsLetterboxed();
    void negateIsPassedOnWithItsMenuText();
    void operationsOutsideTheMenuAreIgnored();
    void unreadableFileSaysWhy_data();
    void unreadableFileSaysWhy();
    void hugeAnnouncementIsRefusedWithLittleMemory_data();
    void hugeAnnouncementIsRefusedWithLittleMemory();
    void largePictureIsReadAtTheSizeShown();
    void onlyTheNewestRequestIsShown();
    void pixmapKeepsTheFileForEdit();
    void redisplayReadsTheFileAgain();
    void paintingKeepsTheFittedFrame();
    void emptyPictureShowsGreyQuietly();
    void cameraPhotographShowsUpright_data();
    void cameraPhotographShowsUpright();

private:
    // Shared by all tests and removed with the test object. Files written by one test are still
    // there for the next, so each test uses names of its own for its special files.
    QTemporaryDir m_dir;
    QString m_red;
    QString m_blue;
};

void tst_PreviewArea::init()
{
    QVERIFY(m_dir.isValid());
    m_red = writePicture(m_dir, "red.png", QSize(200, 100), Qt::red);
    m_blue = writePicture(m_dir, "blue.png", QSize(100, 100), Qt::blue);
    QVERIFY(!m_red.isEmpty() && !m_blue.isEmpty());
}

void tst_PreviewArea::newAreaIsAFramedGreyBox()
{
    PreviewArea area;
    QCOMPARE(area.frameShape(), QFrame::Box);
    QCOMPARE(area.frameShadow(), QFrame::Plain);
    QCOMPARE(area.lineWidth(), 2);
    QCOMPARE(area.minimumSize(), QSize(30, 30));
    QCOMPARE(area.testAttribute(Qt::WA_OpaquePaintEvent), true);
    // A painter on an on-screen widget has no engine here; the area would
    // stay blank.
    QCOMPARE(area.testAttribute(Qt::WA_PaintOnScreen), false);

    area.resize(60, 40);
    const QImage shot = area.grab().toImage();
    QCOMPARE(shot.pixelColor(30, 20), QColor(Qt::darkGray));
    // With a line width of 2 the frame covers pixels 0 and 1 from each edge, so both corner points
    // are black while the centre shows the background.
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(1, 1), QColor(Qt::black));

    // The path starts empty, not null: edit asks for "".
    QSignalSpy edit(&area, &PreviewArea::editItem);
    area.slotEditItem();
    QCOMPARE(edit.count(), 1);
    QCOMPARE(edit.at(0).at(0).toString(), QString(""));
}

void tst_PreviewArea::thumbnailCentresAFittedPicture_data()
{
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("drawn");
    // The scale is the smaller of the two side ratios, and the rest is split evenly. 160 x 40 in
    // 80 x 80 is halved to 80 x 20, leaving (80 - 20) / 2 = 30 above.
    QTest::newRow("wide in square") << QSize(80, 80) << QSize(160, 40) << QRect(0, 30, 80, 20);
    // 120 high must become 80, a factor of 2/3, so the width is 20 and the left margin (80 - 20) /
    // 2 = 30.
    QTest::newRow("tall in square") << QSize(80, 80) << QSize(30, 120) << QRect(30, 0, 20, 80);
    // Pictures are enlarged too: 10 x 10 doubles to 20 x 20, limited by the height, with (40 - 20)
    // / 2 = 10 at the left.
    QTest::newRow("small grows") << QSize(40, 20) << QSize(10, 10) << QRect(10, 0, 20, 20);
}

void tst_PreviewArea::thumbnailCentresAFittedPicture()
{
    QFETCH(QSize, box);
    QFETCH(QSize, picture);
    QFETCH(QRect, drawn);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    const QPixmap pixmap = QPixmap::fromImage(image);
    // The image and the pixmap constructor must give the same result.
    for (const QImage& result : {Thumbnail(box.width(), box.height(), image).toImage(),
                                 Thumbnail(box.width(), box.height(), pixmap).toImage()}) {
        QCOMPARE(result.size(), box);
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x) {
                // The whole box is checked, so both a shifted picture and unfilled margins are
                // noticed.
                const QColor expected = drawn.contains(x, y) ? QColor(Qt::yellow) : QColor(Qt::darkGray);
                if (result.pixelColor(x, y) != expected)
                    QFAIL(qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
    }
}

void tst_PreviewArea::widePictureIsLetterboxed()
{
    PreviewArea area;
    area.resize(100, 100);
    area.displayItem(m_red);
    QVERIFY(settled(area));
    const QImage shown = area.displayedPixmap().toImage();
    QCOMPARE(shown.size(), QSize(100, 100));
    for (int y = 0; y < 100; ++y) {
        // 200 x 100 fits as 100 x 50, with (100 - 50) / 2 = 25 rows of grey above, so red covers
        // rows 25 to 74 inclusive. Whole rows have one colour because the fitted pixmap does not
        // contain the widget's frame.
        const QColor expected = (y >= 25 && y <= 74) ? QColor(Qt::red) : QColor(Qt::darkGray);
        QVERIFY2(rowIs(shown, y, expected), qPrintable(QString("row %1").arg(y)));
    }
}

void tst_PreviewArea::negateIsPassedOnWithItsMenuText()
{
    PreviewArea area;
    // There is no wait for the read here: the signals below must carry the path as soon as the
    // file has been asked for.
    area.displayItem(m_red);
    QMenu* menu = area.findChild<QMenu*>();
    QVERIFY(menu);
    QVERIFY(findAction(menu, "&Edit"));
    QVERIFY(findAction(menu, "&Empty2"));
    QSignalSpy operate(&area, &PreviewArea::operateItem);
    QSignalSpy negate(&area, &PreviewArea::negateItem);
    for (const char* text : {"&Negate", "&Rotate", "&Contrast/Brightness/Intensity"}) {
        QAction* action = findAction(menu, text);
        QVERIFY2(action, text);
        action->trigger();
        QCOMPARE(operate.last().at(0).toString(), m_red);
        // The receiver gets the menu text as it stands, ampersand included, so renaming a menu
        // entry changes what is emitted.
        QCOMPARE(operate.last().at(1).toString(), QString(text));
    }
    QCOMPARE(operate.count(), 3);
    // Even "&Negate" goes out through operateItem; negateItem stays silent.
    QCOMPARE(negate.count(), 0);
}

void tst_PreviewArea::operationsOutsideTheMenuAreIgnored()
{
    PreviewArea area;
    area.displayItem(m_red);
    QSignalSpy operate(&area, &PreviewArea::operateItem);
    // Called directly, so no menu action has triggered the slot and there is no operation text to
    // pass on.
    area.slotOperateItem();
    QCOMPARE(operate.count(), 0);
}

void tst_PreviewArea::unreadableFileSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    QTest::newRow("missing") << "missing.png" << QByteArray() << "does not exist";
    // The bytes open with a PNG signature, so the file passes for a PNG until its contents are
    // decoded.
    QTest::newRow("damaged PNG") << "damaged.png" << QByteArray("\x89PNG\r\n\x1a\n and then nothing a decoder can use")
                                 << "cannot be read";
    QTest::newRow("words") << "notes.jpg" << QByteArray("words, not pixels") << "cannot be read";
    QTest::newRow("folder") << "folder.png" << QByteArray() << "it is a folder";
    QTest::newRow("named pipe") << "pipe.png" << QByteArray() << "not a regular file";
    // Within the memory a decode may take, but not within what its few
    // bytes can carry.
    QTest::newRow("more pixels than its bytes hold")
        << "packed.gif" << HugeHeaderPictures::gif(6000, 6000) << "announces 6000 \u00d7 6000 pixels";
}

// A file that cannot be shown says why in place of a picture; the picture
// shown before never stands under its name.
void tst_PreviewArea::unreadableFileSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    const QString path = m_dir.filePath(name);
    // The name decides what is created. The "missing" row has no content and matches neither
    // prefix, so nothing is put at its path.
    if (name.startsWith("folder"))
        QVERIFY(QDir(m_dir.path()).mkpath(name));
    else if (name.startsWith("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (!content.isEmpty())
        QVERIFY(HugeHeaderPictures::write(path, content));

    PreviewArea area;
    area.resize(100, 100);
    // Blue is shown first so that the check after the failed load can tell whether the previous
    // picture is still painted.
    area.displayItem(m_blue);
    QVERIFY(settled(area));
    QVERIFY(area.placeholderText().isEmpty());
    // Registered ahead of the request, since the message appears while the file is loading. The
    // test also fails if it never comes.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Cannot load %1.").arg(path)));
    area.displayItem(path);
    QVERIFY(settled(area));
    // The placeholder must hold both the reason and the file's name.
    QVERIFY2(area.placeholderText().contains(why), qPrintable(area.placeholderText()));
    QVERIFY2(area.placeholderText().contains(name), qPrintable(area.placeholderText()));
    QVERIFY(!anyPixelIs(area.grab().toImage(), Qt::blue));
    // Requests name the file whose note is on show.
    QSignalSpy edit(&area, &PreviewArea::editItem);
    area.slotEditItem();
    QCOMPARE(edit.at(0).at(0).toString(), path);

    // The next good file shows again.
    area.displayItem(m_red);
    QVERIFY(settled(area));
    QVERIFY(area.placeholderText().isEmpty());
    QVERIFY(anyPixelIs(area.displayedPixmap().toImage(), Qt::red));
}

void tst_PreviewArea::hugeAnnouncementIsRefusedWithLittleMemory_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("why");
    // Qt's BMP reader refuses a header this large before anything else. A
    // JPEG decodes at an eighth of its size for a small area, which would
    // fit in memory: its few bytes give it away instead.
    for (const QString& format : HugeHeaderPictures::formats())
        QTest::newRow(qPrintable(format))
            << format
            << (format == "bmp"   ? "cannot be read"
                    : format == "jpg" ? "announces 20000 \u00d7 20000 pixels"
                                      : "is too large to show: 20000 \u00d7 20000");
}

// A file of a few hundred bytes announcing 20000 x 20000 pixels would take
// 1.6 GB to decode.
void tst_PreviewArea::hugeAnnouncementIsRefusedWithLittleMemory()
{
    QFETCH(QString, format);
    QFETCH(QString, why);
    const QString path = m_dir.filePath("huge." + format);
    QVERIFY(HugeHeaderPictures::write(path, HugeHeaderPictures::picture(format, 20000, 20000)));
    PreviewArea area;
    area.resize(300, 200);
    // Taken before the request, as the base for the growth. The check that it is positive catches
    // an unreadable statm, which gives -1.
    const qint64 before = residentBytes();
    QVERIFY(before > 0);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QString("Cannot load %1.").arg(path)));
    area.displayItem(path);
    QVERIFY(settled(area));
    QVERIFY2(area.placeholderText().contains(why), qPrintable(area.placeholderText()));
    const qint64 grown = peakResidentBytes() - before;
    // 200 MiB lies far below the 1.6 GB of a full decode, yet leaves room for what the process
    // needs otherwise.
    QVERIFY2(grown < 200LL * 1024 * 1024, qPrintable(QString("%1 MB").arg(grown / (1024 * 1024))));
}

// A photograph is read at the size of the area, not its own, and read again
// when the area grows.
void tst_PreviewArea::largePictureIsReadAtTheSizeShown()
{
    const QString path = m_dir.filePath("large.jpg");
    QImage large(2400, 1200, QImage::Format_RGB32);
    large.fill(Qt::red);
    QVERIFY(large.save(path, "JPG"));
    OpenPreviewArea area;
    area.resize(120, 120);
    // Qt holds back the resize event of a hidden widget until it is shown or grabbed. Showing the
    // area lets the later resize take effect by itself.
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.displayItem(path);
    QVERIFY(settled(area));
    const qreal ratio = area.devicePixelRatioF();
    // The width is the limiting side: 2400 x 1200 in 120 x 120 becomes 120 x 60. The limit is in
    // device pixels, so it is 240 at a ratio of 2.
    QVERIFY2(area.heldSize().width() <= qRound(120 * ratio), qPrintable(QString::number(area.heldSize().width())));
    QVERIFY(anyPixelIs(area.displayedPixmap().toImage(), QColor(Qt::darkGray)));

    area.resize(600, 400);
    // Polled instead of using settled(), which would return at once if the new read had not
    // started yet. In 600 x 400 the picture can be about 600 x 300; 590 leaves a small allowance.
    QTRY_VERIFY_WITH_TIMEOUT(area.heldSize().width() >= qRound(590 * ratio), 10000);
    // The file's own width is the ceiling, so reading for a larger area does not enlarge the held
    // picture.
    QVERIFY(area.heldSize().width() <= 2400);
    QVERIFY(area.placeholderText().isEmpty());
}

// Pictures asked for one after another: the last one stays, whichever read
// ends first.
void tst_PreviewArea::onlyTheNewestRequestIsShown()
{
    PreviewArea area;
    area.resize(60, 60);
    // Ten requests are made without returning to the event loop, so several can be outstanding
    // together. The last one is blue.
    for (int round = 0; round < 5; ++round) {
        area.displayItem(m_red);
        area.displayItem(m_blue);
    }
    QVERIFY(settled(area));
    // Gives a superseded read that ends late the chance to show itself, which the next check would
    // notice.
    QTest::qWait(50);
    QCOMPARE(area.displayedPixmap().toImage().pixelColor(30, 30), QColor(Qt::blue));
}

void tst_PreviewArea::pixmapKeepsTheFileForEdit()
{
    PreviewArea area;
    area.resize(100, 100);
    area.displayItem(m_blue);
    QVERIFY(settled(area));
    QPixmap green(50, 50);
    green.fill(Qt::green);
    area.displayPixmap(green);
    area.grab();
    QCOMPARE(area.displayedPixmap().toImage().pixelColor(50, 50), QColor(Qt::green));
    QSignalSpy edit(&area, &PreviewArea::editItem);
    // The pixmap has no path of its own, so Edit must still name the last file asked for.
    findAction(area.findChild<QMenu*>(), "&Edit")->trigger();
    QCOMPARE(edit.count(), 1);
    QCOMPARE(edit.at(0).at(0).toString(), m_blue);
}

void tst_PreviewArea::redisplayReadsTheFileAgain()
{
    PreviewArea area;
    area.resize(100, 100);
    area.displayItem(m_blue);
    QVERIFY(settled(area));
    writePicture(m_dir, "blue.png", QSize(100, 100), Qt::magenta);
    // Painting alone must not read the changed file: the area keeps blue until redisplay() is
    // called.
    area.grab();
    QCOMPARE(area.displayedPixmap().toImage().pixelColor(50, 50), QColor(Qt::blue));
    area.redisplay();
    QVERIFY(settled(area));
    QCOMPARE(area.displayedPixmap().toImage().pixelColor(50, 50), QColor(Qt::magenta));
}

// A paint draws the frame fitted for the picture; only another picture or
// another size fits it again (at full screen on a dense screen a frame is
// tens of megabytes).
void tst_PreviewArea::paintingKeepsTheFittedFrame()
{
    PreviewArea area;
    area.resize(100, 100);
    area.displayItem(m_red);
    QVERIFY(settled(area));
    // This first paint makes sure the frame has been fitted before its key is taken.
    area.grab();
    // A QPixmap's cacheKey identifies its content, so an unchanged key after further paints means
    // the frame was neither replaced nor drawn into again.
    const qint64 fitted = area.displayedPixmap().cacheKey();
    for (int paint = 0; paint < 3; ++paint)
        area.grab();
    QCOMPARE(area.displayedPixmap().cacheKey(), fitted);

    area.resize(160, 120);
    // The area is hidden, so grab() is what delivers the pending resize and gets the frame fitted
    // anew.
    area.grab();
    const QPixmap resized = area.displayedPixmap();
    QVERIFY(resized.cacheKey() != fitted);
    // The frame is measured in device pixels: at a ratio of 2 it is 320 x 240.
    QCOMPARE(resized.size(), QSize(160, 120) * area.devicePixelRatioF());
    QCOMPARE(resized.toImage().pixelColor(resized.width() / 2, resized.height() / 2), QColor(Qt::red));

    area.displayItem(m_blue);
    QVERIFY(settled(area));
    area.grab();
    const QPixmap blue = area.displayedPixmap();
    QCOMPARE(blue.toImage().pixelColor(blue.width() / 2, blue.height() / 2), QColor(Qt::blue));
    // A frame handed out earlier keeps its picture when the next one is
    // painted at the same size.
    QCOMPARE(resized.toImage().pixelColor(resized.width() / 2, resized.height() / 2), QColor(Qt::red));
}

namespace {
// A message handler is a plain function and cannot capture anything, so it passes the texts to the
// test through this variable, which must be cleared before the handler is installed.
QStringList caught;
void catchMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Debug output is ordinary here; warnings and anything graver are kept.
    if (type != QtDebugMsg)
        caught << text;
}
} // namespace

void tst_PreviewArea::emptyPictureShowsGreyQuietly()
{
    PreviewArea area;
    area.resize(40, 40);
    // Not waited for on purpose: the null pixmap that follows must win over a file asked for just
    // before.
    area.displayItem(m_blue);
    caught.clear();
    const QtMessageHandler previous = qInstallMessageHandler(catchMessage);
    // A null pixmap makes an empty picture: nothing to paint on, no painter
    // complaints, and the area grey.
    area.displayPixmap(QPixmap());
    const QImage shown = area.grab().toImage();
    Thumbnail empty(0, 0, QPixmap());
    // Restored before the checks, because a failing QVERIFY returns from the function and would
    // leave the handler in place for later tests.
    qInstallMessageHandler(previous);
    QVERIFY2(caught.isEmpty(), qPrintable(caught.join('\n')));
    QVERIFY(empty.isNull());
    QCOMPARE(shown.pixelColor(20, 20), QColor(Qt::darkGray));
}

void tst_PreviewArea::cameraPhotographShowsUpright_data()
{
    QTest::addColumn<int>("orientation");
    // 1 to 8 are the orientation values that EXIF defines: four turns, each with and without
    // mirroring.
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::newRow(qPrintable(QString("orientation %1").arg(orientation))) << orientation;
}

// A photograph stored on its side shows the way up the camera meant, filling
// an area of its upright shape.
void tst_PreviewArea::cameraPhotographShowsUpright()
{
    QFETCH(int, orientation);
    const QString path = m_dir.filePath(QString("camera-%1.jpg").arg(orientation));
    QVERIFY(HugeHeaderPictures::write(path, OrientedPictures::cameraJpeg(orientation, QSize(480, 320))));
    PreviewArea area;
    // 240 x 160 has the same 3:2 shape as 480 x 320, so an upright picture fills it without grey
    // bars. One left on its side would fit only about 107 x 160.
    area.resize(240, 160);
    area.displayItem(path);
    QVERIFY(settled(area));
    QVERIFY(area.placeholderText().isEmpty());
    QVERIFY(OrientedPictures::looksUpright(area.displayedPixmap().toImage()));
}

QTEST_MAIN(tst_PreviewArea)
#include "tst_PreviewArea.moc"
