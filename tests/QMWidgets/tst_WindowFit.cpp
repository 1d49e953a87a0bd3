// WindowFit: a window's frame, title bar included, kept inside the screen's
// available geometry, on small virtual screens: the headless screen cannot
// be made small, or given panels and title bars.

#include "AccessibleNames.h"
#include "AppTestMain.h"

#include <QMWidgets/AboutDialog.h>
#include <QMWidgets/CssEditor.h>
#include <QMWidgets/HelpDialog.h>
#include <QMWidgets/InputDialog.h>
#include <QMWidgets/JoinDialog.h>
#include <QMWidgets/JoinReminderDialog.h>
#include <QMWidgets/LinkDialog.h>
#include <QMWidgets/MMessageBox.h>
#include <QMWidgets/RateReminderDialog.h>
#include <QMWidgets/SettingsDialog.h>
#include <QMWidgets/TellDialog.h>
#include <QMWidgets/TellReminderDialog.h>
#include <QMWidgets/UpdateIndicationDialog.h>
#include <QMWidgets/UpdaterDialog.h>
#include <QMWidgets/VirtualResolutionDialog.h>
#include <QMWidgets/WindowFit.h>

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using QMWidgets::WindowFit;

Q_DECLARE_METATYPE(QMargins)

namespace {

// 1920 x 1080 at 200 %, a panel of 30 logical pixels at the bottom, and a
// title bar of 25 with borders of one.
const WindowFit::Room kSmallScreen{QRect(0, 0, 960, 510), QMargins(1, 25, 1, 1)};

// The frame the window system would put around the window where Qt places
// it: its position is its frame's.
QRect frameOf(const QWidget& window, const QMargins& frame)
{
    return QRect(window.pos(), window.size().grownBy(frame));
}

// A window whose content asks for more height than the screen has.
class TallWindow : public QWidget
{
public:
    TallWindow()
    {
        auto* layout = new QVBoxLayout(this);
        auto* content = new QLabel("content");
        content->setMinimumSize(300, 580);
        layout->addWidget(content);
    }
};

using DialogFactory = std::function<QWidget*()>;

} // namespace

Q_DECLARE_METATYPE(DialogFactory)

class tst_WindowFit : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { WindowFit::setRoomForTesting({}); }

    void fittedFrame_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("inside stays") << QRect(100, 100, 400, 300) << screen << QRect(100, 100, 400, 300);
        QTest::newRow("off the right moves left") << QRect(1100, 100, 400, 300) << screen << QRect(880, 100, 400, 300);
        QTest::newRow("off the bottom moves up") << QRect(100, 900, 400, 300) << screen << QRect(100, 724, 400, 300);
        QTest::newRow("above the top moves down") << QRect(100, -20, 400, 300) << screen << QRect(100, 0, 400, 300);
        QTest::newRow("taller than the screen") << QRect(0, 0, 738, 1200) << screen << QRect(0, 0, 738, 1024);
        QTest::newRow("larger both ways, anywhere") << QRect(-500, 3000, 3000, 3000) << screen << screen;
        QTest::newRow("panel on top") << QRect(10, 0, 400, 300) << QRect(0, 30, 1280, 994) << QRect(10, 30, 400, 300);
        QTest::newRow("second screen to the right")
            << QRect(1900, 50, 400, 300) << QRect(1280, 0, 1920, 1080) << QRect(1900, 50, 400, 300);
        QTest::newRow("right of the second screen")
            << QRect(3100, 50, 400, 300) << QRect(1280, 0, 1920, 1080) << QRect(2800, 50, 400, 300);
    }
    void fittedFrame()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, fitted);
        QCOMPARE(WindowFit::fittedFrame(frame, available), fitted);
    }

    // The room for the client is the screen less the frame: the title bar
    // counts, or it would be pushed off the top.
    void largestClientSizeLeavesRoomForTheFrame_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("largest");
        QTest::newRow("1280 x 1024, title bar") << QRect(0, 0, 1280, 1024) << QMargins(1, 24, 1, 1) << QSize(1278, 999);
        QTest::newRow("frameless") << QRect(0, 0, 800, 600) << QMargins() << QSize(800, 600);
        QTest::newRow("1366 x 768 at 125 %, panel") << QRect(0, 0, 1093, 584) << QMargins(8, 40, 8, 8)
                                                    << QSize(1077, 536);
    }
    void largestClientSizeLeavesRoomForTheFrame()
    {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QSize, largest);
        QCOMPARE(WindowFit::largestClientSize({available, frame}), largest);
    }

    // A size stored on a larger screen, or absurdly large, opens as large
    // as the screen holds, frame and all, and inside it.
    void openingSizeIsFittedFrameAndAll_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QPoint>("placed");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("fits") << QSize(480, 400) << QPoint(-1, -1) << QSize(480, 400);
        QTest::newRow("stored on a larger screen") << QSize(1472, 1172) << QPoint(-1, -1) << QSize(958, 484);
        QTest::newRow("millions of pixels") << QSize(20000000, 20000000) << QPoint(-1, -1) << QSize(958, 484);
        QTest::newRow("placed off the screen") << QSize(480, 400) << QPoint(5000, 5000) << QSize(480, 400);
        QTest::newRow("placed above the top") << QSize(480, 400) << QPoint(100, -300) << QSize(480, 400);
    }
    void openingSizeIsFittedFrameAndAll()
    {
        QFETCH(QSize, wanted);
        QFETCH(QPoint, placed);
        QFETCH(QSize, expected);
        WindowFit::setRoomForTesting(kSmallScreen);
        QWidget window;
        if (placed != QPoint(-1, -1))
            window.move(placed);
        WindowFit::fit(&window, wanted);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY2(kSmallScreen.available.contains(frameOf(window, kSmallScreen.frame)),
                     qPrintable(QString("frame at %1,%2").arg(window.x()).arg(window.y())));
        QCOMPARE(window.size(), expected);
    }

    // Content that needs more than the screen has gives way: a window whose
    // minimum is taller than the screen would hang over its edge.
    void minimumGivesWayToASmallScreen()
    {
        WindowFit::setRoomForTesting(kSmallScreen);
        TallWindow window;
        WindowFit::fit(&window, QSize(400, 700));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.minimumHeight(), 484);
        QTRY_VERIFY(kSmallScreen.available.contains(frameOf(window, kSmallScreen.frame)));

        // On a screen with room the content keeps its minimum.
        WindowFit::setRoomForTesting({QRect(0, 0, 1920, 1050), QMargins(1, 25, 1, 1)});
        TallWindow roomy;
        WindowFit::fit(&roomy, QSize(400, 700));
        QVERIFY(roomy.minimumHeight() >= 580);
        QCOMPARE(roomy.size(), QSize(400, 700));
    }

    // A dialog is fitted at every show: resized beyond the screen while
    // hidden, or moved off it, it comes back inside.
    void dialogIsKeptOnScreenAtEveryShow()
    {
        WindowFit::setRoomForTesting(kSmallScreen);
        QDialog dialog;
        WindowFit::keepOnScreen(&dialog);
        WindowFit::keepOnScreen(&dialog); // once is enough; twice changes nothing
        dialog.resize(300, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(kSmallScreen.available.contains(frameOf(dialog, kSmallScreen.frame)));
        QCOMPARE(dialog.size(), QSize(300, 200));

        dialog.hide();
        dialog.resize(2000, 300);
        dialog.move(800, 400);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(kSmallScreen.available.contains(frameOf(dialog, kSmallScreen.frame)));
        QCOMPARE(dialog.size(), QSize(958, 300));
    }

    // Every dialog of the widget kit fits a 1366 x 768 screen at 125 % as it
    // is, opens inside a 1920 x 1080 one at 200 %, and a screen reader can
    // name each of its buttons.
    void everyDialogFitsAndNamesItsButtons_data()
    {
        QTest::addColumn<DialogFactory>("make");
        using namespace QMWidgets;
        QTest::newRow("message box") << DialogFactory([] {
            return new MMessageBox(4, "Question", "Replace the file?", QMessageBox::Yes | QMessageBox::No, nullptr);
        });
        QTest::newRow("slide show") << DialogFactory([] { return new HelpDialog; });
        QTest::newRow("about box") << DialogFactory([] { return new AboutDialog; });
        QTest::newRow("rate reminder") << DialogFactory([] { return new RateReminderDialog; });
        QTest::newRow("tell reminder") << DialogFactory([] { return new TellReminderDialog; });
        QTest::newRow("join reminder") << DialogFactory([] { return new JoinReminderDialog; });
        QTest::newRow("share") << DialogFactory([] { return new TellDialog; });
        QTest::newRow("join") << DialogFactory([] { return new JoinDialog; });
        QTest::newRow("link") << DialogFactory([] { return new LinkDialog; });
        QTest::newRow("input") << DialogFactory([] { return new InputDialog("Name:", nullptr, 0); });
        QTest::newRow("updater") << DialogFactory([] { return new UpdaterDialog; });
        QTest::newRow("update notice") << DialogFactory([] { return new UpdateIndicationDialog; });
        QTest::newRow("virtual resolution") << DialogFactory([] { return new VirtualResolutionDialog; });
        QTest::newRow("settings") << DialogFactory([] { return new SettingsDialog; });
        QTest::newRow("style sheet editor") << DialogFactory([] { return new CssEditor; });
    }
    void everyDialogFitsAndNamesItsButtons()
    {
        QFETCH(DialogFactory, make);
        const WindowFit::Room laptopAt125{QRect(0, 0, 1093, 582), QMargins(8, 40, 8, 8)};
        const WindowFit::Room fullHdAt200{QRect(0, 0, 960, 520), QMargins(8, 40, 8, 8)};
        std::unique_ptr<QWidget> dialog(make());
        if (QLayout* layout = dialog->layout())
            layout->activate();
        const QSize natural = dialog->minimumSize().expandedTo(dialog->minimumSizeHint());
        const QSize largest = WindowFit::largestClientSize(laptopAt125);
        QVERIFY2(natural.width() <= largest.width() && natural.height() <= largest.height(),
                 qPrintable(QString("needs %1 x %2").arg(natural.width()).arg(natural.height())));

        WindowFit::setRoomForTesting(fullHdAt200);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QTRY_VERIFY2(fullHdAt200.available.contains(frameOf(*dialog, fullHdAt200.frame)),
                     qPrintable(QString("%1 x %2 at %3, %4")
                                    .arg(dialog->width()).arg(dialog->height()).arg(dialog->x()).arg(dialog->y())));
        QVERIFY2(unnamedButtons(dialog.get()).isEmpty(), qPrintable(unnamedButtons(dialog.get()).join("; ")));
    }
};

STRUMVALE_APP_TEST_MAIN(tst_WindowFit)
#include "tst_WindowFit.moc"
