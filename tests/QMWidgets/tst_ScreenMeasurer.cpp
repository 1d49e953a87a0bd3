/*
 * Drives a full-screen ruler with synthetic mouse and key events and checks the size it reports,
 * the font it picks, what it paints and which signals it sends. One pattern window, put up before
 * the first test, gives the grabs known pixels. Tests of a live ruler call startMeasuring, then
 * press, dragMoveTo and sometimes release. The check over several fonts runs in a helper process,
 * because it needs a font configuration of its own, and is judged by the lines the helper prints.
 */
#include "PaintCounter.h"
#include <QMWidgets/_ImageNoteEditor/ScreenMeasurer.h>

#include "ScreenPattern.h"

#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using QMWidgets::ScreenCropper;
using QMWidgets::ScreenMeasurer;

namespace {

// At namespace scope because a Qt message handler is a plain function and can capture nothing.
QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // Keeps warnings and anything graver. Nothing is printed while this handler is in place.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}


// The fonts the size text is checked with, as Debian packages them
// (scripts/install-deps.sh installs them): the family "Times" resolves to on
// most desktops, and two more with other widths and hinting.
struct TestFont
{
    // Must equal the family the helper reports; also names the data row.
    const char* family;
    const char* package;
    QStringList files;
};

const TestFont TestFonts[] = {
    {"DejaVu Serif", "fonts-dejavu-core", {"DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"}},
    {"Liberation Serif", "fonts-liberation",
     {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
      "LiberationSerif-BoldItalic.ttf"}},
    {"Nimbus Roman", "fonts-urw-base35",
     {"NimbusRoman-Regular.otf", "NimbusRoman-Bold.otf", "NimbusRoman-Italic.otf", "NimbusRoman-BoldItalic.otf"}},
};

// The first match wins, with /usr/share searched before /usr/local/share. An empty string means
// neither has the file, which the caller turns into a failure.
QString findFontFile(const QString& name)
{
    for (const QString& root : {QString("/usr/share/fonts"), QString("/usr/local/share/fonts")}) {
        QDirIterator it(root, {name}, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        if (it.hasNext())
            return it.next();
    }
    return QString();
}

} // namespace

class tst_ScreenMeasurer : public QObject
{
    Q_OBJECT

private:
    ScreenPatternWindow* m_pattern = nullptr;

    // As a host does it: grab, then show the ruler full screen.
    static void startMeasuring(ScreenMeasurer& measurer)
    {
        measurer.setHintText("Drag to measure");
        // Called by name, and directly as both live in one thread, so the picture is complete
        // before the next line. Showing first would put the ruler into its own picture.
        QMetaObject::invokeMethod(&measurer, "grabScreen");
        measurer.showFullScreen();
        measurer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&measurer));
    }

private slots:
    void initTestCase()
    {
        m_pattern = new ScreenPatternWindow;
        m_pattern->showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(m_pattern));
    }
    void cleanupTestCase() { delete m_pattern; }
    void cleanup()
    {
        // Override cursors form a stack and each restore pops one, so this loops until it is
        // empty. A cursor left behind would be seen by the next test that reads it.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void grabAnnouncesAndLeavesShowingToTheHost()
    {
        ScreenMeasurer measurer;
        // done() is overloaded: the one without arguments announces the grab, while the one with a
        // pixmap, watched in dragNeitherCutsNorSaves, hands over a cut picture.
        QSignalSpy done(&measurer, QOverload<>::of(&ScreenCropper::done));
        QMetaObject::invokeMethod(&measurer, "grabScreen");
        QCOMPARE(done.count(), 1);
        QVERIFY(measurer.isHidden());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    }

    void savesNothingSoNamesNoFolder()
    {
        ScreenMeasurer measurer;
        QMetaObject::invokeMethod(&measurer, "grabScreen");
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&measurer, &change);
        // With no folder to name, the space before it is followed directly by the line break.
        QVERIFY2(measurer.hintText().contains("will be saved \n"), qPrintable(measurer.hintText()));
    }

    void escapeQuitsWithoutClosedSignal()
    {
        ScreenMeasurer measurer;
        startMeasuring(measurer);
        QStringList order;
        // All three signals write to one list, so their order can be compared, which separate
        // spies would not show. "closed" is connected only to prove that it stays out.
        connect(&measurer, &ScreenMeasurer::doQuit, this, [&] { order << "doQuit"; });
        connect(&measurer, &ScreenCropper::escaped, this, [&] { order << "escaped"; });
        connect(&measurer, &ScreenCropper::closed, this, [&] { order << "closed"; });
        QTest::keyClick(&measurer, Qt::Key_Escape);
        QCOMPARE(order, QStringList({"doQuit", "escaped"}));
        QVERIFY(measurer.isHidden());
        // Quitting leaves an override cursor set, an arrow in place of the cross; cleanup() takes
        // it off.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    }

    void dragNeitherCutsNorSaves()
    {
        ScreenMeasurer measurer;
        startMeasuring(measurer);
        QSignalSpy cut(&measurer, QOverload<const QPixmap&>::of(&ScreenCropper::done));
        QSignalSpy saved(&measurer, &ScreenCropper::saved);
        QSignalSpy closed(&measurer, &ScreenCropper::closed);
        QTest::mousePress(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        dragMoveTo(&measurer, QPoint(90, 70));
        QTest::mouseRelease(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(90, 70));
        // Counts are never negative, so a sum of 0 means that none of the three was sent.
        QCOMPARE(cut.count() + saved.count() + closed.count(), 0);
        QVERIFY(measurer.isVisible());
        QVERIFY(measurer.croppedPixmap().isNull());
    }

    void sizeReadsTheSameWhateverTheDragDirection_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<QString>("size");
        // The distance between the ends, not the count of both end pixels.
        QTest::newRow("down right") << QPoint(100, 100) << QPoint(300, 150) << "200x50";
        // Both axes run backwards: 300 to 100 still reads 200, and 150 to 100 still reads 50.
        QTest::newRow("up left") << QPoint(300, 150) << QPoint(100, 100) << "200x50";
        QTest::newRow("up right") << QPoint(100, 150) << QPoint(300, 100) << "200x50";
        QTest::newRow("narrow") << QPoint(40, 40) << QPoint(42, 140) << "2x100";
        QTest::newRow("thin") << QPoint(40, 40) << QPoint(240, 43) << "200x3";
        // A press without any distance must still paint, and without warnings.
        QTest::newRow("point") << QPoint(7, 9) << QPoint(7, 9) << "0x0";
    }
    void sizeReadsTheSameWhateverTheDragDirection()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, move);
        QFETCH(QString, size);
        ScreenMeasurer measurer;
        startMeasuring(measurer);
        QTest::mousePress(&measurer, Qt::LeftButton, Qt::NoModifier, press);
        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        dragMoveTo(&measurer, move);
        // Renders at once, so the painting code runs while warnings are being collected. A queued
        // repaint could come after the handler is gone.
        measurer.grab();
        // Put back before the checks, since a failing check returns from the function and would
        // leave the collector installed.
        qInstallMessageHandler(previous);
        QCOMPARE(measurer.sizeText(), size);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));
    }

    void wholeSizeFitsTheSelection_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("move");
        QTest::newRow("wide") << QPoint(400, 300) << QPoint(150, 180);
        // Both end pixels count in the rectangle but not in the text: 100 to 299 is 200 pixels
        // wide and reads 199.
        QTest::newRow("square") << QPoint(100, 100) << QPoint(299, 299);
        // The narrow case: "60x500" has to fit into 61 pixels.
        QTest::newRow("tall") << QPoint(100, 50) << QPoint(160, 550);
        QTest::newRow("thin") << QPoint(40, 40) << QPoint(240, 43);
    }
    void wholeSizeFitsTheSelection()
    {
        // The text is clipped to the rectangle: a text wider than it would
        // lose digits and read as another size.
        QFETCH(QPoint, press);
        QFETCH(QPoint, move);
        ScreenMeasurer measurer;
        startMeasuring(measurer);
        QTest::mousePress(&measurer, Qt::LeftButton, Qt::NoModifier, press);
        dragMoveTo(&measurer, move);
        // A drag up or left gives a negative width, which no text would fit, so the corners are
        // put in order first.
        const QRect selection = QRect(press, move).normalized();
        const QFontMetrics metrics(measurer.sizeFont());
        // Fonts up to 8 pixels high are exempt from the width check; the point size check below
        // still covers them.
        if (metrics.height() > 8)
            QVERIFY2(metrics.horizontalAdvance(measurer.sizeText()) <= selection.width(), qPrintable(measurer.sizeText()));
        // Qt returns -1 here for a font sized in pixels, so this also demands a size in points.
        QVERIFY(measurer.sizeFont().pointSize() >= 1);
    }

    // Glyph widths do not scale linearly with the point size, so a font
    // that is fine in one face can be a pixel or two too wide in another.
    // Each test font is checked in a process whose font configuration holds
    // that font alone, so "Times" resolves to it.
    void sizeTextFitsInEveryTestFont_data()
    {
        QTest::addColumn<int>("font");
        for (int i = 0; i < int(std::size(TestFonts)); ++i)
            QTest::newRow(TestFonts[i].family) << i;
    }
    void sizeTextFitsInEveryTestFont()
    {
        QFETCH(int, font);
        const TestFont& testFont = TestFonts[font];
        // Declared before the helper process and so destroyed after it: the folder outlives its
        // user even when a check returns early.
        QTemporaryDir sandbox;
        QVERIFY(sandbox.isValid());
        QDir dir(sandbox.path());
        QVERIFY(dir.mkpath("fonts") && dir.mkpath("cache"));
        for (const QString& file : testFont.files) {
            const QString path = findFontFile(file);
            QVERIFY2(!path.isEmpty(), qPrintable(QString("The test font file %1 is missing: install the package %2 "
                                                         "(scripts/install-deps.sh installs it).")
                                                     .arg(file, testFont.package)));
            // Links only this font's files, so the folder named in the configuration holds no
            // other face.
            QVERIFY(QFile::link(path, dir.filePath("fonts/" + file)));
        }
        QFile config(dir.filePath("fonts.conf"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QString("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                             "<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n")
                         .arg(dir.filePath("fonts"), dir.filePath("cache"))
                         .toUtf8());
        // Flushes the text to disk before the helper reads it.
        config.close();

        QProcess helper;
        // Starts from this process's environment and replaces only the two values below, so the
        // helper keeps its other settings.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FONTCONFIG_FILE", config.fileName());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        helper.setProcessEnvironment(environment);
        // Every side from 10 to 1000 pixels in steps of 9: 12,321 rectangles.
        helper.start(MEASURER_FIT_HELPER, {"10", "1000", "9"});
        QVERIFY(helper.waitForFinished(240000));
        // The exit code means something only after a normal exit, so this comes first.
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QCOMPARE(helper.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(helper.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        // Guards against a fallback font, with which the sizes might fit without the intended face
        // being tested.
        QCOMPARE(lines.first(), QString("family ") + testFont.family);
        // Sides 10, 19 and so on to 1000 are 111 lengths, and 111 times 111 is 12321. A helper
        // that stopped early lacks this line.
        QCOMPARE(lines.last(), QString("checked 12321"));
        const QStringList misfits = lines.filter(QRegularExpression("^misfit "));
        QVERIFY2(misfits.isEmpty(), qPrintable(QString("%1 sizes are wider than their rectangle, among them:\n%2")
                                                   .arg(misfits.size())
                                                   .arg(misfits.mid(0, 10).join('\n'))));
    }

    void sizeIsDrawnInsideTheSelection()
    {
        // A small font moves the size above the start corner; a big one
        // stays inside the rectangle.
        ScreenMeasurer measurer;
        startMeasuring(measurer);
        const QImage before = measurer.grab().toImage();
        QTest::mousePress(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
        dragMoveTo(&measurer, QPoint(200, 200));
        const QImage big = measurer.grab().toImage();
        // Rows 170 to 197 lie just above the selection's top edge at 200; unchanged pixels there
        // mean no text was drawn outside.
        QVERIFY(big.copy(QRect(200, 170, 201, 28)) == before.copy(QRect(200, 170, 201, 28)));

        // Ends the first drag, so that the next press starts a new selection.
        QTest::mouseRelease(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        QTest::mousePress(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        dragMoveTo(&measurer, QPoint(100, 296));
        const QImage small = measurer.grab().toImage();
        // This selection is only 4 pixels high, from 296 to 300, so the text must appear in rows
        // 270 to 294 above it.
        QVERIFY(small.copy(QRect(100, 270, 60, 25)) != before.copy(QRect(100, 270, 60, 25)));
    }

    void releaseKeepsTheLastMeasurementDrawn()
    {
        ScreenMeasurer measurer;
        startMeasuring(measurer);
        QTest::mousePress(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        dragMoveTo(&measurer, QPoint(150, 120));
        PaintCounter counter;
        // Installed after the move, so that only paints from the release onwards are delivered to
        // the counter.
        measurer.installEventFilter(&counter);
        QTest::mouseRelease(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));
        // A widget's update() only queues a paint; without this the count would be 0 even if the
        // release had asked for one.
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        QCOMPARE(measurer.sizeText(), QString("100x70"));
    }

    void pictureIsCentredOnGrey()
    {
        ScreenMeasurer measurer;
        QMetaObject::invokeMethod(&measurer, "grabScreen");
        measurer.setShowMode(2);
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // 40 wider and 20 higher than the screen leaves margins of 20 at each side and 10 above
        // and below.
        measurer.resize(screen + QSize(40, 20));
        const QImage face = measurer.grab().toImage();
        QCOMPARE(QColor(face.pixel(5, 5)), QColor(71, 71, 71));
        // Pattern pixel (33, 44) moves by the margins to (53, 54).
        QCOMPARE(face.pixel(20 + 33, 10 + 44), m_pattern->image().pixel(33, 44));
    }
};

QTEST_MAIN(tst_ScreenMeasurer)
#include "tst_ScreenMeasurer.moc"
