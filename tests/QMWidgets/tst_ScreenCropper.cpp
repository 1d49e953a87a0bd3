/*
 * Tests screen capture with ScreenCropper against a known picture: one full-screen pattern window
 * stays up for the whole run, so a cut-out can be compared pixel by pixel with the same rectangle
 * of the pattern's image. A typical test grabs the screen through startCapture, drags with
 * synthetic mouse events, then checks the cropped pixmap, the signals or the PNG in the desktop
 * folder. Saving is a separate step, slotSave, called by the test or by a handler of done. The
 * tests of the painted hint work without a grab and render the widget into an image. Cursor stack
 * and desktop folder are shared, so cleanup resets both.
 */
#include <QMWidgets/Styling.h>
#include <QMWidgets/_ImageNoteEditor/ScreenCropper.h>
#include <QMWidgets/_ImageNoteEditor/ScreenMeasurer.h>

#include "FullDevice.h"
#include "ModalDriver.h"
#include "ScreenPattern.h"
#include "UrlCatcher.h"

#include <MTools/FileSaver.h>
#include <QMWidgets/MMessageBox.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using QMWidgets::ScreenCropper;

namespace {

// The area each paint of a widget covers, together.
class PaintedArea : public QObject
{
public:
    // Recording starts here; paints delivered earlier are not counted. Qt drops the filter when
    // this object is destroyed, so it may live shorter than the widget.
    explicit PaintedArea(QWidget* widget) { widget->installEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the widget still receive the paint, so watching does not change
        // what is drawn.
        return false;
    }
};

// A cropper or measurer that shows a given picture, as after a grab.
template <class Base>
class ShowingPicture : public Base
{
public:
    // Shadows QWidget::show(): a call through this type takes a picture. Base is a dependent type,
    // so its members are found only through this->.
    void show(const QPixmap& picture)
    {
        this->m_grab = picture;
        this->resetDisplay();
    }
};

// The part of a rendered hint that is not the white picture under it, and
// the dark box in it.
struct HintPixels
{
    QRect box;
    QRect drawn;
};

// Scans each pixel and grows two bounding rectangles. Light letters inside the dark box do not
// shrink it, because only its outermost dark pixels matter. An all-white image leaves both
// rectangles null.
HintPixels hintPixels(const QImage& image)
{
    HintPixels found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The comparison includes alpha, so the image must be opaque; the caller converts to
            // RGB32 for that.
            if (pixel == qRgb(255, 255, 255))
                continue;
            found.drawn |= QRect(x, y, 1, 1);
            if (qGray(pixel) < 100)
                found.box |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

} // namespace

// The helpers are kept out of the private slots section, since Qt Test would run them as tests
// there.
class tst_ScreenCropper : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and deleted in cleanupTestCase; its image is the reference for the
    // cut-outs.
    ScreenPatternWindow* m_pattern = nullptr;

    // Brings a cropper to the point where it takes input. Waiting for the active window matters
    // because the tests send keys and drags right afterwards.
    static void startCapture(ScreenCropper& cropper)
    {
        cropper.setShowMode(0);
        cropper.grabScreen();
        cropper.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&cropper));
    }
    // The modifiers go with the release only, so a test that passes Alt shows that the key is read
    // when the button comes up, not when it goes down.
    static void drag(ScreenCropper& cropper, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mousePress(&cropper, Qt::LeftButton, Qt::NoModifier, from);
        dragMoveTo(&cropper, to);
        QTest::mouseRelease(&cropper, Qt::LeftButton, modifiers, to);
    }
    static QString desktopFolder()
    {
        return QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0);
    }
    static QStringList screenshots()
    {
        return QDir(desktopFolder()).entryList({"*.png"}, QDir::Files);
    }
    // Removes the PNG files whatever their names, so that screenshots() counts just what the
    // current test or data row has saved.
    static void clearScreenshots()
    {
        for (const QString& name : screenshots())
            QFile::remove(QDir(desktopFolder()).filePath(name));
    }
    // Runs the save and answers the message it shows; the message's text,
    // or nothing when none came.
    static QString saveAndReadMessage(ScreenCropper& cropper)
    {
        QString message;
        // The driver has to be waiting before the save starts, since a modal message can hold up
        // slotSave until somebody closes it.
        QPointer<QTimer> driver = whenModal(
            [&message](QWidget* modal) {
                if (qobject_cast<QMWidgets::MMessageBox*>(modal)) {
                    // The last label with text wins, so labels without text, such as one that
                    // holds an icon, do not overwrite the message.
                    for (QLabel* label : modal->findChildren<QLabel*>())
                        if (!label->text().isEmpty())
                            message = label->text();
                }
                modal->close();
            },
            nullptr, 3000);
        // The slot is called by name, which the compiler does not check: renaming it breaks this
        // at run time. Within one thread the call is direct, so the save is over when it returns.
        QMetaObject::invokeMethod(&cropper, "slotSave");
        // Stops a driver that is still waiting, so it cannot close a window of a later test. The
        // QPointer is null if the timer is already gone, and deleting null does nothing.
        delete driver.data();
        return message;
    }
    static void resetCursorStack()
    {
        // An override cursor outlives the cropper that set it, because the stack belongs to the
        // application.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

private slots:
    void initTestCase()
    {
        // Revealing must fall back to opening the folder, which a URL handler
        // catches; no session bus may start a real file manager.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
        m_pattern = new ScreenPatternWindow;
        m_pattern->showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(m_pattern));
        const QImage desktop = QMWidgets::grabDesktop().toImage();
        QVERIFY(!desktop.isNull());
        // One pixel away from the corner shows that the pattern really is what a grab sees and
        // that its coordinates match those of the screen. The comparisons with copy() below rest
        // on this.
        QCOMPARE(desktop.pixel(321, 123), m_pattern->image().pixel(321, 123));
    }
    void cleanupTestCase() { delete m_pattern; }
    // Qt Test calls this after each test and each data row, failed ones too, so nothing carries
    // over to the next.
    void cleanup()
    {
        resetCursorStack();
        clearScreenshots();
    }

    void dragsCutThePatternUnderThem_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<QRect>("expected");
        // Both end pixels belong to the selection: from x 100 to 300 is 300 - 100 + 1 = 201 wide,
        // from y 100 to 200 is 101 high. The two rows below drag the same rectangle from other
        // corners.
        QTest::newRow("down right") << QPoint(100, 100) << QPoint(300, 200) << QRect(100, 100, 201, 101);
        QTest::newRow("up left") << QPoint(300, 200) << QPoint(100, 100) << QRect(100, 100, 201, 101);
        QTest::newRow("down left") << QPoint(300, 100) << QPoint(100, 200) << QRect(100, 100, 201, 101);
        // A short drag still counts: 6 pixels across and 4 down give a 7 x 5 cut-out, unlike the
        // shaking click in the next test.
        QTest::newRow("small") << QPoint(57, 43) << QPoint(63, 47) << QRect(57, 43, 7, 5);
    }
    void dragsCutThePatternUnderThem()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(QRect, expected);
        ScreenCropper cropper;
        startCapture(cropper);
        drag(cropper, press, release);
        // QImage equality compares the format as well as the pixels, hence the conversion before
        // comparing with the pattern.
        const QImage cut = cropper.croppedPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(cut.size(), expected.size());
        QCOMPARE(cut, m_pattern->image().copy(expected));
    }

    // A click is no selection: nothing is cut, announced or saved, and the
    // capture goes on until a drag or Escape.
    void clickWithoutDragSavesNothing_data()
    {
        QTest::addColumn<QVector<QPoint>>("path");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("click") << QVector<QPoint>{{57, 43}} << true;
        // The pointer strays 2 pixels across and 1 down, then is released 1 pixel from the press.
        // That must still count as a click.
        QTest::newRow("hand shaking on the click") << QVector<QPoint>{{57, 43}, {59, 44}, {58, 43}} << true;
        // With pressed false the cropper sees a release without its press, which must not end the
        // capture either.
        QTest::newRow("release of a press made elsewhere") << QVector<QPoint>{{57, 43}} << false;
    }
    void clickWithoutDragSavesNothing()
    {
        QFETCH(QVector<QPoint>, path);
        QFETCH(bool, pressed);
        ScreenCropper cropper;
        // Saves on done, so an unwanted announcement would also show up as a file.
        connect(&cropper, QOverload<>::of(&ScreenCropper::done), &cropper, [&cropper] {
            QMetaObject::invokeMethod(&cropper, "slotSave");
        });
        QSignalSpy cut(&cropper, QOverload<const QPixmap&>::of(&ScreenCropper::done));
        QSignalSpy closed(&cropper, &ScreenCropper::closed);
        startCapture(cropper);
        if (pressed)
            QTest::mousePress(&cropper, Qt::LeftButton, Qt::NoModifier, path.first());
        // mid(1) is empty for a path of one point, so those rows send no move at all.
        for (const QPoint& point : path.mid(1))
            dragMoveTo(&cropper, point);
        QTest::mouseRelease(&cropper, Qt::LeftButton, Qt::NoModifier, path.last());
        QCOMPARE(cut.count(), 0);
        QCOMPARE(closed.count(), 0);
        QVERIFY(cropper.isVisible());
        QVERIFY(cropper.croppedPixmap().isNull());
        QVERIFY(screenshots().isEmpty());
        // Asking for a save directly, with no cut-out present, must not write a file either.
        QMetaObject::invokeMethod(&cropper, "slotSave");
        QVERIFY(screenshots().isEmpty());

        // The capture is still there for the drag that follows.
        drag(cropper, QPoint(100, 100), QPoint(140, 120));
        // The spy has counted since before the click, so 1 means that the drag alone was
        // announced. The file checked below comes from the handler connected to done.
        QCOMPARE(cut.count(), 1);
        QCOMPARE(cropper.croppedPixmap().size(), QSize(41, 21));
        QCOMPARE(screenshots().size(), 1);
    }

    void releaseClosesThenAnnounces()
    {
        ScreenCropper cropper;
        startCapture(cropper);
        QStringList order;
        QSize announced;
        connect(&cropper, &ScreenCropper::closed, this, [&] { order << "closed"; });
        connect(&cropper, QOverload<const QPixmap&>::of(&ScreenCropper::done), this, [&](const QPixmap& cut) {
            order << "done(QPixmap)";
            announced = cut.size();
        });
        connect(&cropper, QOverload<>::of(&ScreenCropper::done), this, [&] { order << "done"; });
        // Connected so that a stray escaped signal would appear in the order and fail the
        // comparison.
        connect(&cropper, &ScreenCropper::escaped, this, [&] { order << "escaped"; });
        drag(cropper, QPoint(10, 20), QPoint(40, 30));
        QCOMPARE(order, QStringList({"closed", "done(QPixmap)", "done"}));
        // From (10, 20) to (40, 30), both ends included, is 31 x 11.
        QCOMPARE(announced, QSize(31, 11));
        QVERIFY(cropper.isHidden());
    }

    void escapeCancels()
    {
        ScreenCropper cropper;
        startCapture(cropper);
        QStringList order;
        connect(&cropper, &ScreenCropper::closed, this, [&] { order << "closed"; });
        connect(&cropper, &ScreenCropper::escaped, this, [&] { order << "escaped"; });
        connect(&cropper, QOverload<>::of(&ScreenCropper::done), this, [&] { order << "done"; });
        connect(&cropper, QOverload<const QPixmap&>::of(&ScreenCropper::done), this, [&] { order << "done(QPixmap)"; });
        QTest::keyClick(&cropper, Qt::Key_Escape);
        // Both endings emit closed first; what follows tells them apart, here escaped without
        // either form of done.
        QCOMPARE(order, QStringList({"closed", "escaped"}));
        QVERIFY(cropper.isHidden());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }

    // A window manager may map the frame at an older, smaller size before
    // it goes full screen; what was drawn then is cut off. Any exposure of
    // the window, however small, draws the whole frame again.
    void exposureDrawsTheWholeFrame()
    {
        ScreenCropper cropper;
        // The second round shows that a cropper hidden by Escape and captured again behaves the
        // same.
        for (int round = 0; round < 2; ++round) {
            startCapture(cropper);
            // Delivers the paints still pending from the capture, so that the recorder below sees
            // only those caused by the exposure.
            QCoreApplication::processEvents();
            PaintedArea painted(&cropper);
            // Just a 20 x 20 corner is reported as exposed, yet the painted region must equal the
            // whole widget.
            QExposeEvent expose(QRegion(0, 0, 20, 20));
            QCoreApplication::sendEvent(cropper.windowHandle(), &expose);
            // The repaint may arrive later through the event loop, so the check waits for it.
            QTRY_VERIFY(!painted.region.isEmpty());
            QCOMPARE(painted.region, QRegion(cropper.rect()));
            QTest::keyClick(&cropper, Qt::Key_Escape);
        }
    }

    void closingOnlyHides()
    {
        ScreenCropper cropper;
        startCapture(cropper);
        QSignalSpy closed(&cropper, &ScreenCropper::closed);
        QSignalSpy escaped(&cropper, &ScreenCropper::escaped);
        // close() returns false when the widget refuses the close event, yet the window must be
        // hidden. Unlike Escape, this way emits neither closed nor escaped.
        QVERIFY(!cropper.close());
        QVERIFY(cropper.isHidden());
        QCOMPARE(closed.count() + escaped.count(), 0);
    }

    void overrideCursorIsReplacedNotStacked()
    {
        ScreenCropper cropper;
        for (int round = 0; round < 3; ++round) {
            startCapture(cropper);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
            QCOMPARE(cropper.cursor().shape(), Qt::CrossCursor);
            QTest::keyClick(&cropper, Qt::Key_Escape);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        }
        // Six changes leave one entry on the application's cursor stack.
        QGuiApplication::restoreOverrideCursor();
        // A single restore has to empty the stack; had the cursors been stacked, older entries
        // would remain.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void hintNamesTheDesktopOnceAFolderIsChosen()
    {
        ScreenCropper cropper;
        // Before a folder is chosen its place in the sentence is empty, which leaves the blank
        // before the line break. After the capture the text there reads "on Desktop".
        QCOMPARE(cropper.hintText(),
                 QString("Select the area you want to crop.\nThe image file will be saved \n"
                         "Hold [ALT] to go, after screenshot is done, to its location\n"
                         "Press [ESC] to cancel this operation"));
        QCOMPARE(cropper.shortHintText(),
                 QString("Select the area you want to crop. \n(to cancel this operation press ESC button)"));
        startCapture(cropper);
        QVERIFY2(cropper.hintText().contains("will be saved on Desktop\n"), qPrintable(cropper.hintText()));
    }

    void languageChangeChoosesTheFolder()
    {
        ScreenCropper cropper;
        // No capture happens here: the language change event alone must lead to a hint that names
        // the folder.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&cropper, &change);
        QVERIFY2(cropper.hintText().contains("will be saved on Desktop\n"), qPrintable(cropper.hintText()));
    }

    void customHintIsPainted()
    {
        // The hint box shows the host's text instead of the standard one.
        ScreenCropper plain;
        ScreenCropper custom;
        custom.setHintText("Measure me");
        for (ScreenCropper* cropper : {&plain, &custom}) {
            cropper->setShowMode(2);
            cropper->resize(600, 400);
        }
        // grab() renders the widgets without showing them. Size and mode are equal, so the hint
        // text accounts for the difference.
        QVERIFY(plain.grab().toImage() != custom.grab().toImage());
    }

    // The hint box holds its whole text on every screen: at 200 % on a
    // 1080-line screen (960 x 540 logical), or 125 % on a 768-line one, its
    // last lines were cut off at the box's edge. The box drawn is the box
    // laid out, and the letters keep their size: the box grows instead.
    void hintFitsItsBox_data()
    {
        QTest::addColumn<bool>("measurer");
        QTest::addColumn<QSize>("frame");
        for (bool measurer : {false, true}) {
            const char* name = measurer ? "measurer" : "cropper";
            for (const QSize& frame :
                 {QSize(1920, 1080), QSize(1280, 720), QSize(1093, 614), QSize(960, 540), QSize(480, 270)})
                QTest::addRow("%s %dx%d", name, frame.width(), frame.height()) << measurer << frame;
        }
    }
    void hintFitsItsBox()
    {
        QFETCH(bool, measurer);
        QFETCH(QSize, frame);
        std::unique_ptr<ScreenCropper> owner;
        QPixmap white(frame);
        white.fill(Qt::white);
        QString text;
        if (measurer) {
            // The measurer is given its own text, while the cropper below keeps the standard hint.
            // Both are then checked through the ScreenCropper pointer that owns them.
            auto* shown = new ShowingPicture<QMWidgets::ScreenMeasurer>;
            text = "Drag a rectangle to read its size in pixels.\nPress [ESC] to finish measuring";
            shown->setHintText(text);
            shown->show(white);
            owner.reset(shown);
        } else {
            auto* shown = new ShowingPicture<ScreenCropper>;
            shown->show(white);
            owner.reset(shown);
            // The longest hint: with the folder named.
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(owner.get(), &change);
            text = owner->hintText();
        }
        owner->setShowMode(2);
        owner->resize(frame);
        const ScreenCropper::HintLayout layout = owner->hintLayout();
        // boundingRect wraps the text at the width of the area but may return a rectangle larger
        // than it, so contains() catches lines that do not fit.
        const QRect needed = QFontMetrics(layout.font).boundingRect(
            layout.textArea, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, text);
        QVERIFY2(layout.textArea.contains(needed),
                 qPrintable(QString("the text needs %1 x %2, its area is %3 x %4")
                                .arg(needed.width()).arg(needed.height())
                                .arg(layout.textArea.width()).arg(layout.textArea.height())));
        QVERIFY(layout.box.toAlignedRect().contains(layout.textArea));
        // The pixel size is fixed, 24 for the measurer and 20 for the cropper, on each frame from
        // 1920x1080 down to 480x270. Shrinking the letters to make them fit would fail here.
        QCOMPARE(layout.font.pixelSize(), measurer ? 24 : 20);

        // What is painted is that box, in the middle of the picture.
        const QImage image = owner->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const HintPixels hint = hintPixels(image);
        // On a 960 x 540 frame the centre of the box must lie within 2 pixels of (480, 270). The
        // small margins here and below leave room for rounding and soft edges.
        QVERIFY(qAbs(hint.box.center().x() - frame.width() / 2) <= 2);
        QVERIFY(qAbs(hint.box.center().y() - frame.height() / 2) <= 2);
        QVERIFY(hint.box.adjusted(-4, -4, 4, 4).contains(hint.drawn));
        // Ties the painted box to the computed one, so the text check above holds for what is
        // really drawn.
        QVERIFY(layout.box.toAlignedRect().adjusted(-3, -3, 3, 3).contains(hint.box));
    }

    void saveWritesTheCutOutToTheDesktop()
    {
        ScreenCropper cropper;
        connect(&cropper, QOverload<>::of(&ScreenCropper::done), &cropper, [&cropper] {
            QMetaObject::invokeMethod(&cropper, "slotSave");
        });
        QSignalSpy saved(&cropper, &ScreenCropper::saved);
        // The desktop folder may not exist yet; either way there is no screenshot before the drag.
        QVERIFY(!QDir(desktopFolder()).exists() || screenshots().isEmpty());
        startCapture(cropper);
        drag(cropper, QPoint(200, 150), QPoint(263, 180));
        QCOMPARE(saved.count(), 1);
        const QStringList files = screenshots();
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression("^ScreenShot_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.png$").match(files[0]).hasMatch(),
                 qPrintable(files[0]));
        QImageReader reader(QDir(desktopFolder()).filePath(files[0]));
        QCOMPARE(reader.format(), QByteArray("png"));
        const QImage written = reader.read().convertToFormat(QImage::Format_RGB32);
        // x 200 to 263 and y 150 to 180, ends included, make 64 x 31. PNG is lossless, so the
        // pixels can be compared exactly.
        QCOMPARE(written.size(), QSize(64, 31));
        QCOMPARE(written, m_pattern->image().copy(200, 150, 64, 31));
    }

    void unwritableSaveIsReported()
    {
        const QByteArray home = qgetenv("HOME");
        const QString blocker = QDir(QString::fromLocal8Bit(home)).filePath("plainfile");
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a folder");
        }
        // Below a regular file nothing can be created, even by root.
        qputenv("HOME", QFile::encodeName(blocker + "/home"));
        ScreenCropper cropper;
        QSignalSpy saved(&cropper, &ScreenCropper::saved);
        startCapture(cropper);
        drag(cropper, QPoint(5, 5), QPoint(20, 20));
        const QString message = saveAndReadMessage(cropper);
        // HOME is put back before the checks, because a failed check leaves the function at once
        // and cleanup looks up the desktop folder again.
        qputenv("HOME", home);
        QFile::remove(blocker);
        QCOMPARE(saved.count(), 0);
        QVERIFY2(message.startsWith("The screenshot could not be saved: ") && message.endsWith("."),
                 qPrintable(message));
    }

    // A full disk: the user is told why, nothing claims success, and a file
    // of the same name keeps its bytes (the names go by the second, so every
    // name the save could take in the next seconds is already there).
    void fullDeviceIsReportedAndKeepsEarlierFile()
    {
        QVERIFY(QDir().mkpath(desktopFolder()));
        const QByteArray earlier = "an earlier screenshot";
        const QDateTime now = QDateTime::currentDateTime();
        // Covers 31 names, from one second before now to 29 seconds after.
        for (int second = -1; second < 30; ++second) {
            QFile file(ScreenCropper::screenshotFileName(desktopFolder(), now.addSecs(second)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        // Hidden files are listed too, so a temporary file left behind by the failed save would be
        // noticed.
        const QStringList before = QDir(desktopFolder()).entryList(QDir::Files | QDir::Hidden);

        ScreenCropper cropper;
        QSignalSpy saved(&cropper, &ScreenCropper::saved);
        startCapture(cropper);
        drag(cropper, QPoint(10, 10), QPoint(300, 200));
        QString message;
        {
            // The block limits the full device to the save itself; the checks after it run under
            // normal conditions.
            FullDevice full(64);
            message = saveAndReadMessage(cropper);
        }
        QCOMPARE(saved.count(), 0);
        QCOMPARE(message, "The screenshot could not be saved: " + MTools::FileSaver::reasonForError(EFBIG) + ".");
        QCOMPARE(QDir(desktopFolder()).entryList(QDir::Files | QDir::Hidden), before);
        for (const QString& name : before) {
            QFile file(QDir(desktopFolder()).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), earlier);
        }
    }

    void altReleaseRevealsOnlyTheNextSave()
    {
        UrlCatcher catcher({"file"});
        ScreenCropper cropper;
        QSignalSpy saved(&cropper, &ScreenCropper::saved);
        startCapture(cropper);
        // Alt is held at the release, while the save comes later: the cropper has to remember the
        // wish until then.
        drag(cropper, QPoint(5, 5), QPoint(20, 20), Qt::AltModifier);
        QMetaObject::invokeMethod(&cropper, "slotSave");
        QCOMPARE(saved.count(), 1);
        QCOMPARE(catcher.urls.size(), 1);
        // Canonical paths make the comparison independent of symbolic links and trailing slashes.
        QCOMPARE(QDir(catcher.urls[0].toLocalFile()).canonicalPath(), QDir(desktopFolder()).canonicalPath());

        QMetaObject::invokeMethod(&cropper, "slotSave");
        QCOMPARE(saved.count(), 2);
        // The same cut-out is saved again, but the count stays at 1: the first save has used up
        // the request to reveal.
        QCOMPARE(catcher.urls.size(), 1);
    }

    void returnAsksForRevealOfTheNextSave()
    {
        UrlCatcher catcher({"file"});
        ScreenCropper cropper;
        startCapture(cropper);
        // Return is pressed before the drag, which itself carries no modifier, so the single
        // folder opened can only come from that key.
        QTest::keyClick(&cropper, Qt::Key_Return);
        drag(cropper, QPoint(5, 5), QPoint(20, 20));
        QMetaObject::invokeMethod(&cropper, "slotSave");
        QCOMPARE(catcher.urls.size(), 1);
    }

};

QTEST_MAIN(tst_ScreenCropper)
#include "tst_ScreenCropper.moc"
