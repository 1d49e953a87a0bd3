/*
 * Exercises a HybridWidget as it moves between being a window of its own and sitting inside a
 * VirtualResolutionWidget at a chosen virtual size. Two helpers find the surrounding window and
 * the settings dialog among the application's top-level widgets, since the tests hold no pointer
 * to them. That works because each test keeps at most one hybrid, on the stack, which takes both
 * windows with it when it goes. The later tests drive a VirtualResolutionWidget directly and check
 * how MobileSimulator collects its pages.
 */
#include <QMWidgets/HybridWidget.h>
#include <QMWidgets/MobileSimulator.h>
#include <QMWidgets/VirtualResolutionDialog.h>
#include <QMWidgets/VirtualResolutionWidget.h>

#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

using QMWidgets::HybridWidget;
using QMWidgets::MobileSimulator;
using QMWidgets::VirtualResolutionDialog;
using QMWidgets::VirtualResolutionWidget;

namespace {

// Skips the shared instance, which is also a top-level widget of this class but does not belong to
// a hybrid. Returns null when no other one exists, which destroyedInVirtualMode relies on.
VirtualResolutionWidget* virtualWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<VirtualResolutionWidget*>(window))
            if (view != VirtualResolutionWidget::instance())
                return view;
    return nullptr;
}

VirtualResolutionDialog* settingsWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<VirtualResolutionDialog*>(window))
            return dialog;
    return nullptr;
}

} // namespace

class tst_HybridWidget : public QObject
{
    Q_OBJECT
private slots:
    void entersAtTheDefaultSize();
    void sizeAppliesOnlyInVirtualMode();
    void leavingRestoresTheSizeAt50();
    void settingsDialogDrivesTheMode();
    void fullScreenGoesToTheWindowInUse();
    void destroyedInVirtualMode();
    void hostedWidgetIsLaidOutAtTheVirtualSize();
    void sizeBeforeAWidgetIsKept();
    void simulatorAppendsPages();
};

void tst_HybridWidget::entersAtTheDefaultSize()
{
    HybridWidget hybrid;
    auto* page = new QLabel("page");
    hybrid.addWidget(page);
    hybrid.resize(400, 300);
    hybrid.show();
    QVERIFY(!hybrid.isVirtualResolutionMode());
    VirtualResolutionWidget* window = virtualWindow();
    QVERIFY(window);
    // The surrounding window is made together with the hybrid but stays hidden until virtual mode
    // begins.
    QVERIFY(!window->isVisible());

    hybrid.slotSetVirtualResolutionMode(true);
    QVERIFY(hybrid.isVirtualResolutionMode());
    QVERIFY(window->isVisible());
    QCOMPARE(hybrid.size(), QSize(1280, 800));
    // The hybrid now has a parent, so it is no longer a window itself.
    QVERIFY(!hybrid.isWindow());
    QVERIFY(!settingsWindow());
    // Asking again changes nothing.
    hybrid.slotSetVirtualResolutionMode(true);
    QCOMPARE(hybrid.size(), QSize(1280, 800));
    hybrid.setWindowTitle("Sample");
    QCOMPARE(window->windowTitle(), QString("Sample"));
}

void tst_HybridWidget::sizeAppliesOnlyInVirtualMode()
{
    HybridWidget hybrid;
    hybrid.resize(400, 300);
    // Ignored outside virtual mode: the size stays 400 x 300, and the same call takes effect once
    // the mode is on.
    hybrid.slotSetSize(QSize(800, 600));
    QCOMPARE(hybrid.size(), QSize(400, 300));
    hybrid.slotSetVirtualResolutionMode(true);
    hybrid.slotSetSize(QSize(800, 600));
    QCOMPARE(hybrid.size(), QSize(800, 600));
}

// Leaving brings back the size from before virtual mode, 420 x 310, but not the place: the window
// lands at (50, 50) although it was at (200, 150).
void tst_HybridWidget::leavingRestoresTheSizeAt50()
{
    HybridWidget hybrid;
    hybrid.resize(420, 310);
    hybrid.move(200, 150);
    hybrid.show();
    hybrid.slotSetVirtualResolutionMode(true);
    hybrid.slotSetMode(VirtualResolutionDialog::NormalMode);
    QVERIFY(!hybrid.isVirtualResolutionMode());
    QVERIFY(hybrid.isWindow());
    QVERIFY(hybrid.isVisible());
    QCOMPARE(hybrid.size(), QSize(420, 310));
    QCOMPARE(hybrid.pos(), QPoint(50, 50));
    QVERIFY(!virtualWindow()->isVisible());
}

void tst_HybridWidget::settingsDialogDrivesTheMode()
{
    HybridWidget hybrid;
    hybrid.resize(400, 300);
    hybrid.show();
    hybrid.slotShowSettingsDialog();
    VirtualResolutionDialog* dialog = settingsWindow();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // The test depends on the resolution slider being the first one found. Its position 7 is
    // expected to give 1920 x 1200 once Apply is clicked.
    auto* slider = dialog->findChildren<QSlider*>().first();
    slider->setValue(7);
    QPushButton* apply = nullptr;
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "&Apply")
            apply = button;
    apply->click();
    QVERIFY(hybrid.isVirtualResolutionMode());
    QCOMPARE(hybrid.size(), QSize(1920, 1200));
    // The same dialog comes back.
    hybrid.slotShowSettingsDialog();
    QCOMPARE(settingsWindow(), dialog);
}

void tst_HybridWidget::fullScreenGoesToTheWindowInUse()
{
    HybridWidget hybrid;
    hybrid.resize(400, 300);
    hybrid.show();
    hybrid.slotShowFullScreenMode(true);
    QVERIFY(hybrid.isFullScreen());
    hybrid.slotShowFullScreenMode(false);
    QVERIFY(!hybrid.isFullScreen());

    hybrid.slotSetVirtualResolutionMode(true);
    hybrid.slotShowFullScreenMode(true);
    QVERIFY(virtualWindow()->isFullScreen());
    // Full screen enlarges the surrounding window only; the hybrid keeps its virtual size.
    QCOMPARE(hybrid.size(), QSize(1280, 800));
    hybrid.slotShowFullScreenMode(false);
    QVERIFY(!virtualWindow()->isFullScreen());
}

void tst_HybridWidget::destroyedInVirtualMode()
{
    // Turns null when the label is deleted, which shows that the hybrid took the page with it.
    QPointer<QLabel> page = new QLabel("page");
    {
        HybridWidget hybrid;
        hybrid.addWidget(page);
        hybrid.show();
        hybrid.slotSetVirtualResolutionMode(true);
        hybrid.slotShowSettingsDialog();
    }
    QVERIFY(!page);
    QVERIFY(!virtualWindow());
    QVERIFY(!settingsWindow());
}

// The hosted widget gets the virtual size whatever the size of the view, here 400 x 250. Setting
// the width or the height alone leaves the other as it was.
void tst_HybridWidget::hostedWidgetIsLaidOutAtTheVirtualSize()
{
    VirtualResolutionWidget view;
    auto* hosted = new QWidget;
    view.setWidget(hosted);
    view.resize(400, 250);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.slotSetSize(QSize(800, 500));
    QCOMPARE(hosted->size(), QSize(800, 500));
    view.slotSetWidth(1000);
    QCOMPARE(hosted->size(), QSize(1000, 500));
    view.slotSetHeight(400);
    QCOMPARE(hosted->size(), QSize(1000, 400));
    // Stretched to fill the view: the whole scene maps onto the viewport.
    auto* graphics = view.findChild<QGraphicsView*>();
    const QRect mapped = graphics->mapFromScene(QRectF(0, 0, 1000, 400)).boundingRect();
    // fitInView keeps a margin of two pixels on each side.
    const QSize viewport = graphics->viewport()->size();
    // Two pixels on each side make 4, which leaves 2 for rounding. The picture is stretched
    // without keeping its shape: 1000 x 400 fitted in proportion into a width of 400 would be only
    // 160 high and fail.
    QVERIFY2(qAbs(mapped.width() - viewport.width()) <= 6 && qAbs(mapped.height() - viewport.height()) <= 6,
             qPrintable(QString("%1x%2 in %3x%4").arg(mapped.width()).arg(mapped.height()).arg(viewport.width()).arg(viewport.height())));
}

void tst_HybridWidget::sizeBeforeAWidgetIsKept()
{
    VirtualResolutionWidget view;
    view.slotSetSize(QSize(640, 480));
    // Changes only the width of the remembered 640 x 480, so a widget set later starts at 700 x
    // 480.
    view.slotSetWidth(700);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* hosted = new QWidget;
    view.setWidget(hosted);
    QCOMPARE(hosted->size(), QSize(700, 480));

    VirtualResolutionWidget* shared = VirtualResolutionWidget::instance();
    QCOMPARE(VirtualResolutionWidget::instance(), shared);
    QVERIFY(!shared->parent());
    // This test gives the shared view no widget. Nothing is compared afterwards; the calls only
    // have to return.
    QResizeEvent resize(QSize(200, 100), QSize(100, 100));
    QApplication::sendEvent(shared, &resize);
    shared->slotSetSize(QSize(300, 300));
    shared->slotSetHeight(200);
}

void tst_HybridWidget::simulatorAppendsPages()
{
    MobileSimulator simulator;
    QCOMPARE(simulator.objectName(), QString("MobileSimulator"));
    auto* first = new QLabel("one");
    auto* second = new QLabel("two");
    // A second setWidget adds to the first instead of replacing it, so both labels stay in the
    // layout.
    simulator.setWidget(first);
    simulator.setWidget(second);
    QCOMPARE(first->parentWidget(), &simulator);
    QCOMPARE(second->parentWidget(), &simulator);
    QCOMPARE(simulator.layout()->count(), 2);
    QCOMPARE(simulator.layout()->contentsMargins(), QMargins(5, 5, 5, 5));
}

QTEST_MAIN(tst_HybridWidget)
#include "tst_HybridWidget.moc"
