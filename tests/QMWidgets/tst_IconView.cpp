/*
 * Drives a real IconView through temporary folders of small generated pictures and checks what a
 * user or a connected slot would see: items, captions, tiles, tooltips, signals and drag payloads.
 * A typical test writes files, calls addItems(), waits in listed() until the view stops listing,
 * then inspects the items. That wait has to come before the items are counted, because pictures
 * are read in the background. Tests of menus and drops skip the disk and put items in with
 * addPiece(). Item data is read by role: Qt::UserRole holds the thumbnail and Qt::UserRole + 1 the
 * location.
 */
#include "HugeHeaderPictures.h"
#include "MessageLog.h"
#include "OrientedPictures.h"

#include <QMWidgets/IconView.h>
#include <QMWidgets/IconViewDragPayload.h>
#include <QMWidgets/ListWidgetItem.h>

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QDragMoveEvent>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <ctime>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using QMWidgets::IconView;
using QMWidgets::IconViewDragPayload;
using QMWidgets::ListWidgetItem;

namespace {

// Opens the drag-and-drop handlers to the test.
class OpenIconView : public IconView
{
public:
    using IconView::dragMoveEvent;
    using IconView::dropEvent;
    using IconView::slotSeparateView;
    using IconView::startDrag;
};

// The default 40 x 20 size gives a 2:1 picture, which the pixel checks in listsPicturesOnly()
// depend on. A failed save is recorded as a test failure, but QVERIFY2 returns from this helper
// only, so the calling test runs on.
void writePicture(const QString& path, const char* format, const QColor& colour = Qt::red)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY2(image.save(path, format), qPrintable(path));
}

// The bytes match no picture format, so a file written here can be taken for a picture by its name
// at most, not by its content.
void writeText(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("words, not pixels");
}

// Pictures are read off the GUI thread; the view says when it is done.
bool listed(const IconView& view)
{
    // qWaitFor runs the event loop between polls, which lets finished reads reach the view on the
    // GUI thread. The result is false if the view is still listing after 20 seconds, so callers
    // wrap the call in QVERIFY.
    return QTest::qWaitFor([&view] { return !view.isListing(); }, 20000);
}

// The second field of /proc/self/statm is the resident size in pages, hence the product with the
// page size: 1200 pages of 4096 bytes give 4915200 bytes. The result is -1 when the file cannot be
// opened.
qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Linux gives ru_maxrss in kilobytes, hence the factor 1024. It is a high-water mark for the whole
// life of the process: it does not fall when memory is freed, and it includes tests that ran
// earlier in the same process.
qint64 peakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// The clock counts processor time of the calling thread alone, so sleeping, waiting and work in
// other threads add nothing. It must be called on the GUI thread to measure the GUI thread.
double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

// A set makes the comparison independent of the order in which the folder is read. Equal captions
// collapse into one, so a test that must notice duplicates has to check count() as well.
QSet<QString> captions(const QListWidget& view)
{
    QSet<QString> result;
    for (int i = 0; i < view.count(); ++i)
        result << view.item(i)->text();
    return result;
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test must be declared here to run. A
// slot ending in _data supplies the rows for the slot of the same name without the suffix, which
// then runs once per row.
class tst_IconView : public QObject
{
    Q_OBJECT
private slots:
    void listsPicturesOnly();
    void captionKeepsAllButTheExtension_data();
    void captionKeepsAllButTheExtension();
    void gridHoldsWhateverThePicture_data();
    void gridHoldsWhateverThePicture();
    void listingKeepsTheWindowAnswering();
    void pipesAndHugePicturesDoNotHoldTheListing();
    void damagedPicturesShowAsBrokenTiles();
    void thumbnailsStandUpright_data();
    void thumbnailsStandUpright();
    void listingAgainReplacesTheItems();
    void clicksReportThePath();
    void separateViewOpensTheRightClickedPicture_data();
    void separateViewOpensTheRightClickedPicture();
    void keysMoveThePreviewAndOpenTheViewer_data();
    void keysMoveThePreviewAndOpenTheViewer();
    void dragOverAcceptsOnlyPieces();
    void dropsAddNothing();
    void payloadHoldsPictureThenLocation_data();
    void payloadHoldsPictureThenLocation();
    void noCurrentItemDoesNothing();
    void newerListingWins();
    void deletedDuringListing();
    void copiedItemHasNoPath();
};

void tst_IconView::listsPicturesOnly()
{
    QTemporaryDir dir;
    writePicture(dir.filePath("a.png"), "PNG");
    writeText(dir.filePath("b.txt"));
    writePicture(dir.filePath("c.jpg"), "JPG");
    // A folder with a dot in its name looks like a file with an extension; it must not become an
    // item.
    QDir(dir.path()).mkdir("sub.dir");

    IconView view;
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(view.count(), 2);
    QCOMPARE(captions(view), (QSet<QString>{"a", "c"}));
    // Locations follow the listing order, which is the file system's.
    QList<QPoint> locations;
    for (int i = 0; i < view.count(); ++i) {
        QListWidgetItem* item = view.item(i);
        // The x of a location stays 0 and the y counts the items, so the second item holds (0, 1).
        QCOMPARE(item->data(Qt::UserRole + 1).toPoint(), QPoint(0, i));
        locations << item->data(Qt::UserRole + 1).toPoint();
        // 0x27 is 1 + 2 + 4 + 32: selectable, editable, drag enabled and enabled. The drop flag,
        // 8, is absent, in line with dropsAddNothing().
        QCOMPARE(int(item->flags()), 0x27);
        QCOMPARE(item->data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::darkGray));
        const QPixmap thumbnail = item->data(Qt::UserRole).value<QPixmap>();
        QCOMPARE(thumbnail.size(), QSize(80, 80));
        // A 2:1 picture fitted into 80 x 80, on dark grey above and below.
        const QImage pixels = thumbnail.toImage();
        // 40 x 20 scales to 80 x 40 and sits at rows 20 to 59. Row 5 is therefore margin and row
        // 40 is picture.
        QCOMPARE(pixels.pixelColor(40, 5), QColor(Qt::darkGray));
        // JPEG is lossy, so the red of c.jpg may be a few steps off 255.
        QVERIFY(qAbs(pixels.pixelColor(40, 40).red() - 255) < 8);
        QVERIFY(!item->icon().isNull());
        auto* withPath = dynamic_cast<ListWidgetItem*>(item);
        QVERIFY(withPath);
        QCOMPARE(withPath->filePath(), QDir(dir.path()).absoluteFilePath(item->text() + (item->text() == "a" ? ".png" : ".jpg")));
    }
    QCOMPARE(locations, (QList<QPoint>{QPoint(0, 0), QPoint(0, 1)}));
}

void tst_IconView::captionKeepsAllButTheExtension_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("dates in the name") << "holiday.2024.08.jpg" << QStringList{"holiday.2024.08"};
    QTest::newRow("dots after the first") << "photo.2020.png" << QStringList{"photo.2020"};
    QTest::newRow("one dot") << "dawn.png" << QStringList{"dawn"};
    // The file holds a valid PNG, yet without an extension in its name it is expected to stay out
    // of the list.
    QTest::newRow("no dot at all") << "nodot" << QStringList{};
    // The counterpart of b.txt in listsPicturesOnly(): the same extension, but with picture
    // content, so it is listed.
    QTest::newRow("picture named like text") << "shot.txt" << QStringList{"shot"};
}

void tst_IconView::captionKeepsAllButTheExtension()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // Written as PNG whatever the name: the content decides.
    writePicture(dir.filePath(file), "PNG");
    IconView view;
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QStringList shown;
    // The order of the items can be compared here because the folder holds a single file.
    for (int i = 0; i < view.count(); ++i)
        shown << view.item(i)->text();
    QCOMPARE(shown, expected);
}

void tst_IconView::gridHoldsWhateverThePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Fitted to a width of 80, a picture of 4000 x 20 would be 0.4 pixels high, and the 20 x 3000
    // one about 0.5 pixels wide. The rows thus cover sizes that could round down to nothing,
    // besides stretching the grid.
    QTest::newRow("very wide") << "panorama.png" << QSize(4000, 20);
    QTest::newRow("very tall") << "tower.png" << QSize(20, 3000);
    QTest::newRow("very long name") << "a_very_long_panorama_name_from_the_holiday_trip_to_the_coast.png"
                                    << QSize(3000, 40);
    QTest::newRow("long name with spaces") << "the view from the top of the hill in the morning.png" << QSize(40, 30);
}

// One odd picture among ordinary ones: every item keeps the same cell, so
// the grid stays a grid.
void tst_IconView::gridHoldsWhateverThePicture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    // Five ordinary pictures and the odd one make the six items that the row and column counts
    // below assume.
    for (int i = 0; i < 5; ++i)
        writePicture(dir.filePath(QString("p%1.png").arg(i)), "PNG");
    QImage odd(size, QImage::Format_RGB32);
    odd.fill(Qt::green);
    QVERIFY(odd.save(dir.filePath(name), "PNG"));

    IconView view;
    view.resize(400, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(view.count(), 6);
    // A default QSize is invalid, so the next check fails if the view has no grid size set.
    const QSize cell = view.gridSize();
    QVERIFY(cell.isValid());
    // Items sharing a column or a row collapse into one entry. If the odd picture shifted its item
    // sideways within the cell, a fourth left edge would turn up.
    QSet<int> lefts;
    QSet<int> tops;
    for (int i = 0; i < view.count(); ++i) {
        const QRect rect = view.visualItemRect(view.item(i));
        QVERIFY2(rect.width() <= cell.width() && rect.height() <= cell.height(),
                 qPrintable(QString("%1: %2 x %3").arg(view.item(i)->text()).arg(rect.width()).arg(rect.height())));
        lefts << rect.left();
        tops << rect.top();
    }
    // Six items in rows of three cells of 400 pixels' width: two rows, and
    // the columns line up.
    QCOMPARE(lefts.size(), 3);
    QCOMPARE(tops.size(), 2);
}

// Reading a folder with a photograph of 8000 x 6000 pixels: a 10 ms timer
// keeps firing. A gap on a machine busy with other work is not the view's
// doing, so a gap counts only by the time the GUI thread itself worked in it.
void tst_IconView::listingKeepsTheWindowAnswering()
{
    QTemporaryDir dir;
    {
        // At 4 bytes a pixel this image takes 192000000 bytes. The enclosing block releases it
        // before the listing is measured.
        QImage photo(8000, 6000, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient gradient(0, 0, 8000, 6000);
        gradient.setColorAt(0, Qt::darkBlue);
        gradient.setColorAt(1, Qt::yellow);
        painter.fillRect(photo.rect(), gradient);
        // Painting has to be finished before the image is saved.
        painter.end();
        QVERIFY(photo.save(dir.filePath("photo.jpg"), "JPG", 90));
    }
    for (int i = 0; i < 3; ++i)
        writePicture(dir.filePath(QString("small%1.jpg").arg(i)), "JPG");

    IconView view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QElapsedTimer clock;
    double longestWall = 0;
    double longestWork = 0;
    double lastTick = 0;
    double lastCpu = threadCpuMs();
    QTimer ticker;
    ticker.setInterval(10);
    // The timer can fire only when the GUI thread is back in its event loop, so the distance
    // between two ticks shows how long the window could not answer. Ticks at 10 ms and 70 ms with
    // 8 ms of processor time between them give a wall gap of 60 and a work gap of 8.
    connect(&ticker, &QTimer::timeout, this, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        const double cpu = threadCpuMs();
        longestWall = qMax(longestWall, now - lastTick);
        longestWork = qMax(longestWork, cpu - lastCpu);
        lastTick = now;
        lastCpu = cpu;
    });
    clock.start();
    // Taken again right before the listing, so that work done since the first reading is not
    // charged to the first gap.
    lastCpu = threadCpuMs();
    ticker.start();
    view.addItems(dir.path());
    QVERIFY(listed(view));
    // Gives the timer the chance to tick once more, so that a gap still open when the listing
    // ended is counted too.
    QTest::qWait(30);
    ticker.stop();
    QCOMPARE(view.count(), 4);
    qDebug("longest gap %.1f ms, of which the GUI thread worked %.1f ms", longestWall, longestWork);
    // Fails only if both maxima reach 50 ms. A wall gap of 120 with 12 ms of work passes as a busy
    // machine; 120 with 80 ms of work fails.
    QVERIFY2(longestWall < 50 || longestWork < 50, qPrintable(QString::number(longestWork)));
}

// A named pipe among the pictures is passed over without waiting on it; a
// picture announcing 20000 x 20000 pixels is listed with a note instead of
// being decoded.
void tst_IconView::pipesAndHugePicturesDoNotHoldTheListing()
{
    QTemporaryDir dir;
    writePicture(dir.filePath("a.png"), "PNG");
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does. A listing that tried would still be stuck when listed() gives up.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.jpg")).constData(), 0600), 0);
    // Decoded at 4 bytes a pixel, 20000 x 20000 would need 1600000000 bytes, far above the 200 MB
    // limit checked at the end.
    QVERIFY(HugeHeaderPictures::write(dir.filePath("huge.jpg"), HugeHeaderPictures::jpeg(20000, 20000)));
    IconView view;
    const qint64 before = residentBytes();
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(captions(view), (QSet<QString>{"a", "huge"}));
    for (int i = 0; i < view.count(); ++i) {
        QListWidgetItem* item = view.item(i);
        QCOMPARE(item->data(Qt::UserRole).value<QPixmap>().size(), QSize(80, 80));
        if (item->text() == "huge")
            QVERIFY2(item->toolTip().contains("20000 \u00d7 20000 pixels"), qPrintable(item->toolTip()));
    }
    // The peak is compared rather than the current size, because a decoded picture could already
    // have been freed by now.
    const qint64 grown = peakResidentBytes() - before;
    QVERIFY2(grown < 200LL * 1024 * 1024, qPrintable(QString("%1 MB").arg(grown / (1024 * 1024))));
}

// A picture that cannot be read is listed under its name with a tile that
// says so, and why in its tooltip; a file that is no picture by content or
// name stays out.
void tst_IconView::damagedPicturesShowAsBrokenTiles()
{
    QTemporaryDir dir;
    writePicture(dir.filePath("good.png"), "PNG");
    writeText(dir.filePath("notes.txt"));
    // A photograph whose first kilobyte was overwritten, and one cut off
    // inside its header.
    QByteArray jpeg = OrientedPictures::cameraJpeg(1);
    QFile cut(dir.filePath("cut.jpg"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // The first 120 bytes keep the start of the JPEG, so this file still looks like one by
    // content. It must be written before the buffer is overwritten below.
    cut.write(jpeg.left(120));
    cut.close();
    // With its opening bytes gone, the file can be known as a picture only by its .jpg name. That
    // sets it apart from notes.txt, which has neither content nor name in its favour.
    jpeg.replace(0, 1024, QByteArray(1024, 'x'));
    QFile overwritten(dir.filePath("overwritten.jpg"));
    QVERIFY(overwritten.open(QIODevice::WriteOnly));
    overwritten.write(jpeg);
    overwritten.close();

    IconView view;
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(captions(view), (QSet<QString>{"good", "cut", "overwritten"}));
    for (int i = 0; i < view.count(); ++i) {
        QListWidgetItem* item = view.item(i);
        const QImage tile = item->data(Qt::UserRole).value<QPixmap>().toImage();
        QCOMPARE(tile.size(), QSize(80, 80));
        if (item->text() == "good") {
            // The tooltip is kept for trouble; a picture that reads well has none.
            QVERIFY(item->toolTip().isEmpty());
            continue;
        }
        QVERIFY2(item->toolTip().contains(item->text() + ".jpg"), qPrintable(item->toolTip()));
        QVERIFY2(item->toolTip().contains("cannot be read"), qPrintable(item->toolTip()));
        // Something light is drawn on the grey: the tile is not blank.
        int light = 0;
        // Dark grey has a grey value of 128, so the background does not count towards the pixels
        // above 200. More than 40 of the tile's 6400 pixels must be light.
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                light += qGray(tile.pixel(x, y)) > 200;
        QVERIFY2(light > 40, qPrintable(QString::number(light)));
        // A damaged picture keeps its path like a good one.
        QCOMPARE(dynamic_cast<ListWidgetItem*>(item)->filePath(), dir.filePath(item->text() + ".jpg"));
    }
}

// The values 1 to 8 are the orientations a camera can record: four rotations, each plain or
// mirrored.
void tst_IconView::thumbnailsStandUpright_data()
{
    QTest::addColumn<int>("orientation");
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::newRow(qPrintable(QString("orientation %1").arg(orientation))) << orientation;
}

// A camera's photograph shows upright whichever way its pixels are stored.
void tst_IconView::thumbnailsStandUpright()
{
    QFETCH(int, orientation);
    QTemporaryDir dir;
    QFile file(dir.filePath("photo.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(OrientedPictures::cameraJpeg(orientation, QSize(240, 160)));
    file.close();
    IconView view;
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(view.count(), 1);
    // A 3:2 picture fitted into 80 x 80: its rows 14 to 66.
    const QImage tile = view.item(0)->data(Qt::UserRole).value<QPixmap>().toImage();
    // Upright, 240 x 160 scales to 80 x 53, which leaves about 13 grey rows at the top, row 4
    // among them. A picture left lying on its side would fill the full height and colour this
    // pixel.
    QCOMPARE(tile.pixelColor(40, 4), QColor(Qt::darkGray));
    QVERIFY(OrientedPictures::looksUpright(tile.copy(0, 14, 80, 52)));
}

void tst_IconView::listingAgainReplacesTheItems()
{
    QTemporaryDir dir;
    writePicture(dir.filePath("a.png"), "PNG");
    writePicture(dir.filePath("b.png"), "PNG");
    IconView view;
    view.addItems(dir.path());
    // The second call comes while the first listing is under way. Had both delivered their items,
    // the count would be 4.
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(view.count(), 2);
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(view.count(), 2);
    writePicture(dir.filePath("c.png"), "PNG");
    // Takes no path: the view has to remember the folder last given to addItems().
    view.reload();
    QVERIFY(listed(view));
    QCOMPARE(captions(view), (QSet<QString>{"a", "b", "c"}));
    // A folder that does not exist must still end the listing, and must leave the view empty
    // rather than showing the previous folder.
    view.addItems(dir.filePath("missing"));
    QVERIFY(listed(view));
    QCOMPARE(view.count(), 0);
}

void tst_IconView::clicksReportThePath()
{
    QTemporaryDir dir;
    writePicture(dir.filePath("a.png"), "PNG");
    IconView view;
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(view.count(), 1);
    QSignalSpy shown(&view, &IconView::showItem);
    QSignalSpy opened(&view, &IconView::showViewerItem);
    const QPoint centre = view.visualItemRect(view.item(0)).center();
    // The click both makes the item current and clicks it, yet showItem may be sent just once.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QDir(dir.path()).absoluteFilePath("a.png"));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.at(0).at(0).toString(), QDir(dir.path()).absoluteFilePath("a.png"));
}

// "Open In Separate View" opens the picture that was right-clicked, as a
// desktop's context menus act on what they were opened on, whichever was
// current before; on empty space it has nothing to open.
void tst_IconView::separateViewOpensTheRightClickedPicture_data()
{
    QTest::addColumn<int>("current"); // -1: none
    QTest::addColumn<int>("clicked"); // -1: empty space
    QTest::addColumn<int>("opened");  // -1: nothing
    QTest::newRow("another than the current") << 0 << 2 << 2;
    QTest::newRow("the current") << 1 << 1 << 1;
    QTest::newRow("none current") << -1 << 1 << 1;
    // Row 0 is current here, so opening the current item instead of the clicked one would show up
    // as a wrong signal.
    QTest::newRow("empty space") << 0 << -1 << -1;
}

void tst_IconView::separateViewOpensTheRightClickedPicture()
{
    QFETCH(int, current);
    QFETCH(int, clicked);
    QFETCH(int, opened);
    IconView view;
    view.resize(400, 300);
    for (int i = 0; i < 3; ++i)
        view.addPiece(QPixmap(80, 80), QPoint(0, i), QString("/pictures/%1.png").arg(i));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    if (current >= 0)
        view.setCurrentRow(current);
    else
        view.setCurrentItem(nullptr);
    QSignalSpy separate(&view, &IconView::showInSeparateView);
    // The bottom right corner stands for empty space. The check that follows makes sure no item
    // reaches that far, which would change the meaning of the row.
    const QPoint where = clicked >= 0 ? view.visualItemRect(view.item(clicked)).center()
                                      : QPoint(view.viewport()->width() - 5, view.viewport()->height() - 5);
    QVERIFY(clicked >= 0 || !view.itemAt(where));
    bool menuShown = false;
    bool entryEnabled = false;
    // Must be set up before the click. The click is expected to return only after the menu has
    // closed, so the timer has to fire from the event loop that runs while the menu is open.
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menuShown = true;
            // value(0) gives null for a menu without entries, which the next line then treats as
            // disabled.
            QAction* entry = menu->actions().value(0);
            entryEnabled = entry && entry->isEnabled();
            menu->close();
            if (entryEnabled)
                entry->trigger();
        }
    });
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, where);
    QVERIFY(menuShown);
    QCOMPARE(entryEnabled, opened >= 0);
    // With the entry disabled it was never triggered, so there must be no signal, and the current
    // item is not checked.
    if (opened < 0) {
        QCOMPARE(separate.count(), 0);
        return;
    }
    QCOMPARE(separate.count(), 1);
    QCOMPARE(separate.at(0).at(0).toString(), QString("/pictures/%1.png").arg(opened));
    // The right-clicked picture becomes the current and only selected one,
    // as a click would make it.
    QCOMPARE(view.currentRow(), opened);
    QCOMPARE(view.selectedItems(), QList<QListWidgetItem*>{view.item(opened)});
}

// The keyboard works the browser as the mouse does: the preview follows the
// item the arrow keys make current, and Enter or Return opens it in the
// viewer. Each picture is announced once, so it is read once.
void tst_IconView::keysMoveThePreviewAndOpenTheViewer_data()
{
    // Rows of the view, whatever order the folder gives the files in.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("previewed");
    QTest::addColumn<QList<int>>("opened");
    QTest::newRow("right") << QList<int>{Qt::Key_Right} << QList<int>{1} << QList<int>{};
    // Starting from row 0 the current row goes 1, 2, 1. Row 1 is announced twice because it became
    // current twice.
    QTest::newRow("right, right, left") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}
                                        << QList<int>{1, 2, 1} << QList<int>{};
    // End moves to row 2 and previews it; Return then opens that same row.
    QTest::newRow("end, return") << QList<int>{Qt::Key_End, Qt::Key_Return} << QList<int>{2} << QList<int>{2};
    // Enter alone opens row 0, which is already current, so no preview is announced.
    QTest::newRow("enter on the keypad") << QList<int>{Qt::Key_Enter} << QList<int>{} << QList<int>{0};
    // There is nothing left of row 0, so the current item does not change and nothing is
    // announced.
    QTest::newRow("left at the first") << QList<int>{Qt::Key_Left} << QList<int>{} << QList<int>{};
}

void tst_IconView::keysMoveThePreviewAndOpenTheViewer()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, previewed);
    QFETCH(QList<int>, opened);
    QTemporaryDir dir;
    for (const char* name : {"a", "b", "c"})
        writePicture(dir.filePath(QString("%1.png").arg(name)), "PNG");
    IconView view;
    // One row of three, so Left and Right step through them in order.
    view.resize(400, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.addItems(dir.path());
    QVERIFY(listed(view));
    QCOMPARE(view.count(), 3);
    // Done before the spies exist, so that making row 0 current is not counted as a preview.
    view.setCurrentRow(0);
    view.setFocus();
    QSignalSpy shown(&view, &IconView::showItem);
    QSignalSpy viewer(&view, &IconView::showViewerItem);
    for (int key : keys)
        QTest::keyClick(&view, Qt::Key(key));
    // Turns expected rows into paths after the listing, since which file lands in which row
    // depends on the folder.
    const auto paths = [&view](const QList<int>& rows) {
        QStringList result;
        for (int row : rows)
            result << static_cast<ListWidgetItem*>(view.item(row))->filePath();
        return result;
    };
    const auto announced = [](const QSignalSpy& spy) {
        QStringList result;
        for (const QList<QVariant>& arguments : spy)
            result << arguments.at(0).toString();
        return result;
    };
    QCOMPARE(announced(shown), paths(previewed));
    QCOMPARE(announced(viewer), paths(opened));

    // A click on another item reads it once, not once for becoming
    // current and again for the click.
    shown.clear();
    // Picks a row that is not current: row 0 if the keys ended on row 1 or 2, otherwise row 1. A
    // click on the current item would not test the double announcement.
    const int other = view.currentRow() == 0 ? 1 : 0;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.visualItemRect(view.item(other)).center());
    QCOMPARE(announced(shown), paths({other}));
}

void tst_IconView::dragOverAcceptsOnlyPieces()
{
    OpenIconView view;
    QMimeData piece;
    // The single byte is no valid payload. Accepting it shows that a drag passing over is judged
    // by its type, without decoding the data.
    piece.setData(IconViewDragPayload::mimeType(), QByteArray("x"));
    QDragMoveEvent over(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &piece, Qt::LeftButton, Qt::NoModifier);
    // Starts from the opposite of the expected answer, so that acceptance must come from the
    // handler. The second event starts accepted for the same reason.
    over.ignore();
    view.dragMoveEvent(&over);
    QVERIFY(over.isAccepted());
    // Both copy and move are offered; the view has to settle on move.
    QCOMPARE(over.dropAction(), Qt::MoveAction);

    QMimeData text;
    text.setText("a.png");
    QDragMoveEvent other(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    other.accept();
    view.dragMoveEvent(&other);
    QVERIFY(!other.isAccepted());
}

void tst_IconView::dropsAddNothing()
{
    OpenIconView view;
    view.addPiece(QPixmap(80, 80), QPoint(0, 0), "/pictures/a.png");
    QMimeData piece;
    // A well-formed piece, so the refusal below cannot be put down to unreadable data.
    piece.setData(IconViewDragPayload::mimeType(),
                  IconViewDragPayload::encode(QPixmap(80, 80), QPoint(0, 0)));
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &piece, Qt::LeftButton, Qt::NoModifier);
    drop.accept();
    view.dropEvent(&drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(view.count(), 1);
}

void tst_IconView::payloadHoldsPictureThenLocation_data()
{
    QTest::addColumn<QVariant>("picture");
    QTest::addColumn<QPoint>("location");
    QPixmap blue(6, 4);
    blue.fill(Qt::blue);
    // The y of 7 fits into one byte. The location is written last as two 4-byte ints, so the
    // payload ends in 00 00 00 07 and its last byte can be compared with the row.
    QTest::newRow("picture") << QVariant(blue) << QPoint(0, 7);
    // An invalid QVariant has to be encoded as a null pixmap, keeping the layout the same for a
    // reader.
    QTest::newRow("no picture") << QVariant() << QPoint(0, 2);
}

void tst_IconView::payloadHoldsPictureThenLocation()
{
    QFETCH(QVariant, picture);
    QFETCH(QPoint, location);
    QCOMPARE(IconViewDragPayload::mimeType(), QString("image/x-puzzle-piece"));
    const QByteArray body = IconViewDragPayload::encode(picture, location);
    QDataStream in(body);
    // Has to agree with the version used by encode(), since the version decides how Qt types are
    // laid out in the stream.
    in.setVersion(QDataStream::Qt_5_2);
    QPixmap readPicture;
    QPoint readLocation;
    in >> readPicture >> readLocation;
    QCOMPARE(in.status(), QDataStream::Ok);
    // Nothing may follow the location; a field added to the payload would fail here.
    QVERIFY(in.atEnd());
    QCOMPARE(readLocation, location);
    QCOMPARE(readPicture.isNull(), !picture.isValid());
    if (picture.isValid())
        QCOMPARE(readPicture.toImage().pixelColor(3, 2), QColor(Qt::blue));
    // Big-endian: the location's last int is the row in its last bytes.
    QCOMPARE(int(body.at(body.size() - 1)), location.y());
}

void tst_IconView::noCurrentItemDoesNothing()
{
    OpenIconView view;
    QSignalSpy separate(&view, &IconView::showInSeparateView);
    // The first pair of calls meets an empty view, the second a view with an item but no current
    // one. Both must return without a signal.
    view.slotSeparateView();
    view.startDrag(Qt::MoveAction);
    view.addPiece(QPixmap(80, 80), QPoint(0, 0), "/pictures/a.png");
    view.setCurrentItem(nullptr);
    view.slotSeparateView();
    view.startDrag(Qt::MoveAction);
    QCOMPARE(separate.count(), 0);
    QCOMPARE(view.count(), 1);

    view.setCurrentRow(0);
    // Watches for messages from here on: with a current item the slot must do its work without
    // logging anything.
    const MessageLog log;
    view.slotSeparateView();
    QCOMPARE(log.messages(), QStringList());
    QCOMPARE(separate.count(), 1);
    QCOMPARE(separate.at(0).at(0).toString(), QString("/pictures/a.png"));
}

void tst_IconView::newerListingWins()
{
    QTemporaryDir first;
    QTemporaryDir second;
    for (int i = 0; i < 5; ++i)
        writePicture(first.filePath(QString("old%1.png").arg(i)), "PNG");
    writePicture(second.filePath("new1.png"), "PNG");
    writePicture(second.filePath("new2.png"), "PNG");

    IconView view;
    // A folder click arriving while the first folder loads: after the first
    // picture of the first folder has appeared, and before it appeared.
    bool switched = false;
    // The new listing is started from inside the insertion of the old one's first item, so the
    // view must cope with being re-entered there. The flag is set before addItems(), or insertions
    // from the second folder would start it again and again.
    connect(view.model(), &QAbstractItemModel::rowsInserted, this, [&] {
        if (!switched) {
            switched = true;
            view.addItems(second.path());
        }
    });
    view.addItems(first.path());
    QVERIFY(listed(view));
    QVERIFY(switched);
    QCOMPARE(captions(view), (QSet<QString>{"new1", "new2"}));
    QCOMPARE(view.count(), 2);
    // Locations count from 0 again in the new listing.
    QSet<int> rows;
    for (int i = 0; i < view.count(); ++i)
        rows << view.item(i)->data(Qt::UserRole + 1).toPoint().y();
    QCOMPARE(rows, (QSet<int>{0, 1}));

    // The other case: the second call comes before the event loop has run, so no picture of the
    // first folder has appeared. The handler above does nothing now, as its flag is already set.
    view.addItems(first.path());
    view.addItems(second.path());
    QVERIFY(listed(view));
    QCOMPARE(captions(view), (QSet<QString>{"new1", "new2"}));
}

void tst_IconView::deletedDuringListing()
{
    QTemporaryDir dir;
    for (int i = 0; i < 20; ++i)
        writePicture(dir.filePath(QString("p%1.png").arg(i)), "PNG");
    // Deleted with reads still under way, and from its own item signal.
    auto* view = new IconView;
    // No event loop runs between these two calls, so the view is destroyed before any queued
    // result could be delivered.
    view->addItems(dir.path());
    delete view;
    auto* other = new IconView;
    QPointer<IconView> watch(other);
    // deleteLater() and not delete, since the signal is sent by the view's own model, which must
    // outlive the emission. Further insertions may call it again; the view is still deleted once.
    connect(other->model(), &QAbstractItemModel::rowsInserted, other, [other] { other->deleteLater(); });
    other->addItems(dir.path());
    QTRY_VERIFY_WITH_TIMEOUT(!watch, 10000);
    // The reads still running end into nothing.
    QTest::qWait(300);
}

void tst_IconView::copiedItemHasNoPath()
{
    ListWidgetItem item(QString("a"));
    // Set before the copy is made, so a copy constructor that carried the path along would be
    // noticed.
    item.setFilePath("/pictures/a.png");
    ListWidgetItem copy(item);
    QCOMPARE(copy.text(), QString("a"));
    QCOMPARE(copy.filePath(), QString(""));
    QVERIFY(!copy.filePath().isNull());
}

// Supplies main() with the application object that widgets and pixmaps need. The moc file is
// included below because the test class is declared in this source file and not in a header.
QTEST_MAIN(tst_IconView)
#include "tst_IconView.moc"
