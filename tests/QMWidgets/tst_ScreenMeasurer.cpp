#include "PaintCounter.h"
#include <QMWidgets/_ImageNoteEditor/ScreenMeasurer.h>

#include "ScreenPattern.h"

#include <QSignalSpy>
#include <QtTest>

using QMWidgets::ScreenCropper;
using QMWidgets::ScreenMeasurer;

namespace {

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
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
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void grabAnnouncesAndLeavesShowingToTheHost()
    {
        ScreenMeasurer measurer;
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
        QVERIFY2(measurer.hintText().contains("will be saved \n"), qPrintable(measurer.hintText()));
    }

    void escapeQuitsWithoutClosedSignal()
    {
        ScreenMeasurer measurer;
        startMeasuring(measurer);
        QStringList order;
        connect(&measurer, &ScreenMeasurer::doQuit, this, [&] { order << "doQuit"; });
        connect(&measurer, &ScreenCropper::escaped, this, [&] { order << "escaped"; });
        connect(&measurer, &ScreenCropper::closed, this, [&] { order << "closed"; });
        QTest::keyClick(&measurer, Qt::Key_Escape);
        QCOMPARE(order, QStringList({"doQuit", "escaped"}));
        QVERIFY(measurer.isHidden());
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
        QCOMPARE(cut.count() + saved.count() + closed.count(), 0);
        QVERIFY(measurer.isVisible());
        QVERIFY(measurer.croppedPixmap().isNull());
    }

    void sizeReadsTheSameWhateverTheDragDirection_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<QString>("size");
        QTest::newRow("down right") << QPoint(100, 100) << QPoint(299, 149) << "200x50";
        QTest::newRow("up left") << QPoint(299, 149) << QPoint(100, 100) << "200x50";
        QTest::newRow("up right") << QPoint(100, 149) << QPoint(299, 100) << "200x50";
        QTest::newRow("narrow") << QPoint(40, 40) << QPoint(42, 140) << "3x101";
        QTest::newRow("thin") << QPoint(40, 40) << QPoint(240, 43) << "201x4";
        QTest::newRow("point") << QPoint(7, 9) << QPoint(7, 9) << "1x1";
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
        measurer.grab();
        qInstallMessageHandler(previous);
        QCOMPARE(measurer.sizeText(), size);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join('\n')));
    }

    void wholeSizeFitsTheSelection_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("move");
        QTest::newRow("wide") << QPoint(400, 300) << QPoint(150, 180);
        QTest::newRow("square") << QPoint(100, 100) << QPoint(299, 299);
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
        const QRect selection = QRect(press, move).normalized();
        const QFontMetrics metrics(measurer.sizeFont());
        if (metrics.height() > 8)
            QVERIFY2(metrics.horizontalAdvance(measurer.sizeText()) <= selection.width(), qPrintable(measurer.sizeText()));
        QVERIFY(measurer.sizeFont().pointSize() >= 1);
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
        QVERIFY(big.copy(QRect(200, 170, 201, 28)) == before.copy(QRect(200, 170, 201, 28)));

        QTest::mouseRelease(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        QTest::mousePress(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        dragMoveTo(&measurer, QPoint(100, 296));
        const QImage small = measurer.grab().toImage();
        QVERIFY(small.copy(QRect(100, 270, 60, 25)) != before.copy(QRect(100, 270, 60, 25)));
    }

    void releaseKeepsTheLastMeasurementDrawn()
    {
        ScreenMeasurer measurer;
        startMeasuring(measurer);
        QTest::mousePress(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        dragMoveTo(&measurer, QPoint(150, 120));
        PaintCounter counter;
        measurer.installEventFilter(&counter);
        QTest::mouseRelease(&measurer, Qt::LeftButton, Qt::NoModifier, QPoint(150, 120));
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        QCOMPARE(measurer.sizeText(), QString("101x71"));
    }

    void pictureIsCentredOnGrey()
    {
        ScreenMeasurer measurer;
        QMetaObject::invokeMethod(&measurer, "grabScreen");
        measurer.setShowMode(2);
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        measurer.resize(screen + QSize(40, 20));
        const QImage face = measurer.grab().toImage();
        QCOMPARE(QColor(face.pixel(5, 5)), QColor(71, 71, 71));
        QCOMPARE(face.pixel(20 + 33, 10 + 44), m_pattern->image().pixel(33, 44));
    }
};

QTEST_MAIN(tst_ScreenMeasurer)
#include "tst_ScreenMeasurer.moc"
