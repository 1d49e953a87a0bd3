// Capture and measure at the screen scales a desktop offers: the cut-out
// and the saved file hold exactly the dragged device pixels, the ruler reads
// the distance the drag spans in them and shows the desktop where it is, and Os::scaleFactor reports the
// scale. Each scale runs in a program of its own, since Qt takes
// QT_SCALE_FACTOR only when it starts: this test program starts itself with
// the scale. The headless platform cannot grab a scaled screen, so the
// screen's picture is a known pattern in its device pixels, with their ratio
// set, as a grab at that scale returns it.

#include "ScreenPattern.h"

#include <QMWidgets/Styling.h>
#include <QMWidgets/_ImageNoteEditor/ScreenCropper.h>
#include <QMWidgets/_ImageNoteEditor/ScreenMeasurer.h>
#include <graphics/Os.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char RoleVariable[] = "STRUMVALE_CAPTURE_SCALING_ROLE";

// The screen's picture: every device pixel differs from its neighbours, also
// at 125 % or 200 %.
QPixmap screenPicture()
{
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    const QSize logical = QGuiApplication::primaryScreen()->geometry().size();
    QPixmap picture = QPixmap::fromImage(
        screenPatternImage(QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio))));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// A pointer event at a device pixel of a top-level widget, as Qt delivers
// it at a scale above 100 %: the window position holds the device pixel as
// a fraction of a logical one, the widget position is rounded to a whole one.
void sendAtDevicePixel(QWidget* widget, QEvent::Type type, QPoint device, Qt::MouseButton button,
                       Qt::MouseButtons held)
{
    const qreal ratio = widget->devicePixelRatioF();
    const QPointF inWindow(device.x() / ratio, device.y() / ratio);
    QMouseEvent event(type, QPointF(inWindow.toPoint()), inWindow,
                      QPointF(widget->mapToGlobal(QPoint(0, 0))) + inWindow, button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void dragOverDevicePixels(QWidget* widget, QPoint from, QPoint to)
{
    sendAtDevicePixel(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendAtDevicePixel(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    sendAtDevicePixel(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    sendAtDevicePixel(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

QJsonArray sizeOf(const QImage& image) { return {image.width(), image.height()}; }

// The child: one capture and one measurement at the scale it was started
// with, reported as JSON on standard output.
int playRole(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QPoint press(args.value(1).section(',', 0, 0).toInt(), args.value(1).section(',', 1, 1).toInt());
    const QPoint release(args.value(2).section(',', 0, 0).toInt(), args.value(2).section(',', 1, 1).toInt());

    const QPixmap screen = screenPicture();
    const QImage pattern = screen.toImage().convertToFormat(QImage::Format_RGB32);
    QMWidgets::setDesktopGrabForTesting([screen] { return screen; });
    QJsonObject report;
    report["scaleFactor"] = Os::scaleFactor();
    report["screenSize"] = sizeOf(pattern);

    const QRect dragged = QRect(press, release).normalized();
    const QImage expected = pattern.copy(dragged);
    {
        QMWidgets::ScreenCropper cropper;
        QObject::connect(&cropper, SIGNAL(done()), &cropper, SLOT(slotSave()));
        cropper.setShowMode(0);
        cropper.grabScreen();
        cropper.activateWindow();
        if (!QTest::qWaitForWindowActive(&cropper))
            return 3;
        dragOverDevicePixels(&cropper, press, release);
        const QImage cut = cropper.croppedPixmap().toImage().convertToFormat(QImage::Format_RGB32);
        report["cutSize"] = sizeOf(cut);
        report["cutIsTheDraggedPart"] = cut == expected;

        const QDir desktopFolder(QStandardPaths::standardLocations(QStandardPaths::DesktopLocation).value(0));
        const QStringList files = desktopFolder.entryList({"ScreenShot_*.png"}, QDir::Files);
        const QImage saved = files.size() == 1
            ? QImage(desktopFolder.filePath(files.first())).convertToFormat(QImage::Format_RGB32)
            : QImage();
        report["savedSize"] = sizeOf(saved);
        report["savedIsTheDraggedPart"] = saved == expected;
    }
    {
        QMWidgets::ScreenMeasurer measurer;
        QMetaObject::invokeMethod(&measurer, "grabScreen");
        measurer.showFullScreen();
        if (!QTest::qWaitForWindowExposed(&measurer))
            return 4;
        sendAtDevicePixel(&measurer, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        sendAtDevicePixel(&measurer, QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
        report["measured"] = measurer.sizeText();
        // What the ruler shows under the drag is the desktop where it is:
        // the picture's device pixels lie 1:1 on the screen's.
        const QImage shown = measurer.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint probe(dragged.left() - 7, dragged.top() - 5);
        report["rulerShowsTheDesktop"] = shown.pixel(probe) == pattern.pixel(probe);
    }
    QTextStream(stdout) << QJsonDocument(report).toJson(QJsonDocument::Compact);
    return 0;
}

} // namespace

class tst_CaptureScaling : public QObject
{
    Q_OBJECT

private slots:
    void captureAndMeasureInDevicePixels_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        // The offscreen screen has 800 x 600 device pixels at every scale.
        QTest::newRow("100 %") << "1" << QPoint(100, 150) << QPoint(399, 349);
        QTest::newRow("125 %") << "1.25" << QPoint(100, 150) << QPoint(399, 349);
        QTest::newRow("150 %") << "1.5" << QPoint(100, 150) << QPoint(399, 349);
        QTest::newRow("200 %") << "2" << QPoint(100, 150) << QPoint(399, 349);
        QTest::newRow("200 %, odd pixels, dragged up and left") << "2" << QPoint(501, 451) << QPoint(101, 151);
    }

    void captureAndMeasureInDevicePixels()
    {
        QFETCH(QString, scale);
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(RoleVariable, "capture");
        environment.insert("QT_SCALE_FACTOR", scale);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.remove("QT_AUTO_SCREEN_SCALE_FACTOR");
        environment.remove("QT_SCREEN_SCALE_FACTORS");
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString("%1,%2").arg(press.x()).arg(press.y()), QString("%1,%2").arg(release.x()).arg(release.y())});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAllStandardOutput();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(QString("exit %1: %2").arg(child.exitCode()).arg(QString::fromLocal8Bit(child.readAllStandardError()))));
        const QJsonObject report = QJsonDocument::fromJson(output).object();
        QVERIFY2(!report.isEmpty(), output.constData());

        const QRect dragged = QRect(press, release).normalized();
        const QJsonArray draggedSize{dragged.width(), dragged.height()};
        QCOMPARE(report["scaleFactor"].toDouble(), scale.toDouble());
        QCOMPARE(report["screenSize"].toArray(), (QJsonArray{800, 600}));
        QCOMPARE(report["cutSize"].toArray(), draggedSize);
        QVERIFY(report["cutIsTheDraggedPart"].toBool());
        QCOMPARE(report["savedSize"].toArray(), draggedSize);
        QVERIFY(report["savedIsTheDraggedPart"].toBool());
        // The ruler reads the distance between the ends of the drag; the
        // cut-out holds both end pixels.
        QCOMPARE(report["measured"].toString(),
                 QString("%1x%2").arg(qAbs(release.x() - press.x())).arg(qAbs(release.y() - press.y())));
        QVERIFY(report["rulerShowsTheDesktop"].toBool());
    }
};

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty(RoleVariable))
        return playRole(argc, argv);
    QApplication app(argc, argv);
    tst_CaptureScaling test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CaptureScaling.moc"
