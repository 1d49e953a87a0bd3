// NoteEditDragPreview: what a drag out of the preview leaves behind (the PNG
// file in the user's files folder and a drag of exactly its URL), which
// gestures start one, and the "Drag" band the preview paints.

#include "AppTestMain.h"
#include "FullDevice.h"

#include <QMWidgets/App.h>
#include <QMWidgets/_ImageNoteEditor/NoteEditDragPreview.h>

#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using QMWidgets::NoteEditDragPreview;

namespace {

// What a running drag carried, read from inside its event loop.
struct SeenDrag
{
    bool started = false;
    QList<QUrl> urls;
    QStringList formats;
    Qt::DropActions actions;
};

QPixmap picture()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 15, 20, 15, QColor(200, 30, 30));
    painter.end();
    return QPixmap::fromImage(image);
}

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void readDrag(QDrag* drag, SeenDrag& seen)
{
    seen.started = true;
    seen.urls = drag->mimeData()->urls();
    seen.formats = drag->mimeData()->formats();
    seen.actions = drag->supportedActions();
}

// Presses with `button` at (10, 10), moves by `distance` to the right with the
// button held, and reports what drag (if any) ran. Where a drag runs a loop
// of its own, a release posted from inside it ends it; where it returns at
// once, the finished drag is read before it is deleted.
SeenDrag pressAndMove(NoteEditDragPreview& preview, Qt::MouseButton button, int distance)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SeenDrag seen;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QDrag* drag = preview.findChild<QDrag*>();
        if (!drag || seen.started)
            return;
        readDrag(drag, seen);
        QApplication::postEvent(&preview, new QMouseEvent(QEvent::MouseButtonRelease, QPoint(10, 10),
                                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    watch.start();
    sendMouse(&preview, QEvent::MouseButtonPress, QPoint(10, 10), button, button);
    sendMouse(&preview, QEvent::MouseMove, QPoint(10 + distance, 10), Qt::NoButton, button);
    watch.stop();
    if (QDrag* drag = preview.findChild<QDrag*>(); drag && !seen.started)
        readDrag(drag, seen);
    sendMouse(&preview, QEvent::MouseButtonRelease, QPoint(10 + distance, 10), button, Qt::NoButton);
    return seen;
}

QString homeFolder()
{
    return QMWidgets::App::instance()->userFilesFolder(true);
}

} // namespace

class tst_NoteEditDragPreview : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Every case starts from a files folder without earlier drags.
        QDir home(homeFolder());
        for (const QFileInfo& info : home.entryInfoList({"RuvuRurEzedDrag*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (info.isDir())
                QVERIFY(QDir(info.filePath()).removeRecursively());
            else
                QVERIFY(QFile::remove(info.filePath()));
        }
    }

    void dragWritesTheFirstFreeNameAndCarriesOnlyItsUrl_data()
    {
        QTest::addColumn<int>("foldersInTheWay");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << 0 << "RuvuRurEzedDrag.png";
        QTest::newRow("first taken") << 1 << "RuvuRurEzedDrag1.png";
        QTest::newRow("four taken") << 4 << "RuvuRurEzedDrag4.png";
    }

    void dragWritesTheFirstFreeNameAndCarriesOnlyItsUrl()
    {
        QFETCH(int, foldersInTheWay);
        QFETCH(QString, expected);
        // A folder cannot be opened as a file, as a file another program
        // holds locked cannot.
        for (int n = 0; n < foldersInTheWay; ++n)
            QVERIFY(QDir().mkpath(NoteEditDragPreview::dragFileName(n)));

        NoteEditDragPreview preview;
        preview.resize(80, 60);
        preview.slotSetPixmap(picture());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));

        const SeenDrag seen = pressAndMove(preview, Qt::LeftButton, QApplication::startDragDistance() + 1);
        QVERIFY(seen.started);
        const QString file = homeFolder() + expected;
        QCOMPARE(seen.urls, QList<QUrl>{QUrl::fromLocalFile(file)});
        QCOMPARE(seen.formats, QStringList{"text/uri-list"});
        QCOMPARE(seen.actions, Qt::DropActions(Qt::CopyAction));

        QImage written(file, "PNG");
        QCOMPARE(written.convertToFormat(QImage::Format_ARGB32), picture().toImage().convertToFormat(QImage::Format_ARGB32));
        // Only the one name is written.
        const QStringList files = QDir(homeFolder()).entryList({"RuvuRurEzedDrag*"}, QDir::Files);
        QCOMPARE(files, QStringList{expected});
    }

    // On a full disk no name can take the picture: no drag starts (a
    // receiver would get a cut-off file), and nothing is left behind.
    void fullDeviceStartsNoDrag()
    {
        NoteEditDragPreview preview;
        preview.resize(80, 60);
        QImage large(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                large.setPixel(x, y, qRgb(x & 255, y & 255, (x * y) & 255));
        preview.slotSetPixmap(QPixmap::fromImage(large));
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        SeenDrag seen;
        {
            FullDevice full(64);
            seen = pressAndMove(preview, Qt::LeftButton, 30);
        }
        QVERIFY(!seen.started);
        QCOMPARE(QDir(homeFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void aNewDragOverwritesTheLastFile()
    {
        NoteEditDragPreview preview;
        preview.resize(80, 60);
        preview.slotSetPixmap(picture());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QVERIFY(pressAndMove(preview, Qt::LeftButton, 30).started);

        QPixmap second(12, 9);
        second.fill(Qt::blue);
        preview.slotSetPixmap(second);
        QVERIFY(pressAndMove(preview, Qt::LeftButton, 30).started);
        QImage written(NoteEditDragPreview::dragFileName(0), "PNG");
        QCOMPARE(written.size(), QSize(12, 9));
        QCOMPARE(written.pixelColor(5, 5), QColor(Qt::blue));
    }

    void onlyALeftDragPastTheDistanceStartsADrag_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("hasPicture");
        QTest::addColumn<bool>("drags");
        QTest::newRow("left, past the distance") << int(Qt::LeftButton) << 1 << true << true;
        QTest::newRow("left, exactly the distance") << int(Qt::LeftButton) << 0 << true << false;
        QTest::newRow("right, far") << int(Qt::RightButton) << 40 << true << false;
        QTest::newRow("left, far, no picture yet") << int(Qt::LeftButton) << 40 << false << false;
    }

    void onlyALeftDragPastTheDistanceStartsADrag()
    {
        QFETCH(int, button);
        QFETCH(int, extra);
        QFETCH(bool, hasPicture);
        QFETCH(bool, drags);
        NoteEditDragPreview preview;
        preview.resize(80, 60);
        if (hasPicture)
            preview.slotSetPixmap(picture());
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const SeenDrag seen = pressAndMove(preview, Qt::MouseButton(button), QApplication::startDragDistance() + extra);
        QCOMPARE(seen.started, drags);
        QCOMPARE(QFileInfo::exists(NoteEditDragPreview::dragFileName(0)), drags);
    }

    void paintsThePictureUnderADarkDragBand()
    {
        NoteEditDragPreview preview;
        QCOMPARE(preview.minimumSize(), QSize(60, 50));
        preview.resize(80, 60);
        QPixmap white(20, 20);
        white.fill(Qt::white);
        preview.slotSetPixmap(white);
        const QImage shot = preview.grab().toImage();
        // The band's left end holds no letters: white under half-opaque black.
        const QColor band = shot.pixelColor(1, 7);
        QVERIFY2(qAbs(band.red() - 128) <= 2 && band.red() == band.green() && band.green() == band.blue(),
                 qPrintable(band.name()));
        // The picture fills the rest, stretched.
        QCOMPARE(shot.pixelColor(1, 16), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(78, 58), QColor(Qt::white));
        // The word sits in the band: some pixels there are lighter than it.
        bool lettered = false;
        for (int x = 20; x < 60 && !lettered; ++x)
            for (int y = 0; y < 15 && !lettered; ++y)
                lettered = shot.pixelColor(x, y).red() > 200;
        QVERIFY(lettered);
    }
};

STRUMVALE_APP_TEST_MAIN(tst_NoteEditDragPreview)
#include "tst_NoteEditDragPreview.moc"
