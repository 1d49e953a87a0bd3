/*
 * Steps a Viewer through its pictures by key, slot, timer tick and mouse event and reads back
 * which one is on show. One-colour PNGs are written once into a temporary directory that the tests
 * share. shown() waits for the read to end, samples a pixel and turns its colour back into the
 * file's letter, so a walk through the list becomes a string such as "cac". Slide show ticks are
 * invoked by name, so no test has to sit out the timer's interval.
 */
#include <QMViewer/Viewer.h>

#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QStackedLayout>
#include <QTimer>
#include <QtTest>

using QMViewer::Viewer;

namespace {

// Each picture its own colour, so the one on show can be told by a pixel.
const QList<QPair<QString, QColor>> pictures = {
    {"a.png", Qt::red}, {"b.png", Qt::green}, {"c.png", Qt::blue}, {"x.png", Qt::yellow}};

} // namespace

class tst_Viewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stepping_data();
    void stepping();
    void emptyListStaysStill();
    void doubleClickAsksToHide_data();
    void doubleClickAsksToHide();
    void slideShowTogglesAndStepsBack();
    void keyStopsTheShowAndStillActs();
    void menuOffersOnlyTheSlideShow();
    void keysReachTheShownViewer_data();
    void keysReachTheShownViewer();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString shown(Viewer& viewer) const;

    // Lives as long as the test object and deletes its files when destroyed, so pictures written
    // in initTestCase are there for each test function.
    QTemporaryDir m_dir;
};

void tst_Viewer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const auto& picture : pictures) {
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(picture.second);
        QVERIFY(image.save(path(picture.first), "PNG"));
    }
}

// Gives "a" for red, "b" for green, "c" for blue, "x" for yellow and "?" for another colour.
// Failure is returned as text because QVERIFY cannot be used in a function that returns a value;
// the caller's QCOMPARE then prints it.
QString tst_Viewer::shown(Viewer& viewer) const
{
    // Files are read off the GUI thread.
    if (!QTest::qWaitFor([&viewer] { return !viewer.isLoading(); }, 5000))
        return QString("still loading");
    const QColor colour = viewer.displayedPixmap().toImage().pixelColor(10, 10);
    for (const auto& picture : pictures)
        if (picture.second == colour)
            return picture.first.left(1);
    return QString("?");
}

void tst_Viewer::stepping_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("seen");
    const QList<int> upUpSpace = {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Space};
    // Each letter of "seen" is the picture after one key. From b, Page Up gives c, the second
    // wraps round the end to a, and Space steps back over the start to c.
    QTest::newRow("next wraps, space steps back") << "b" << upUpSpace << "cac";
    QTest::newRow("page down steps back") << "b" << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown} << "ac";
    // x.png exists on disk but is not in the list the test sets, so there is no position to step
    // from.
    QTest::newRow("unknown picture: back goes to the last") << "x" << QList<int>{Qt::Key_Space} << "c";
    QTest::newRow("unknown picture: next goes to the first") << "x" << QList<int>{Qt::Key_PageUp} << "a";
    // Key_A leaves b on show; the Page Up after it proves that the viewer still takes keys.
    QTest::newRow("other keys do nothing") << "b" << QList<int>{Qt::Key_A, Qt::Key_PageUp} << "bc";
}

void tst_Viewer::stepping()
{
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, seen);
    Viewer viewer;
    viewer.resize(40, 40);
    viewer.displayItem(path(start + ".png"));
    viewer.slotSetItems({path("a.png"), path("b.png"), path("c.png")});
    QString actual;
    for (int key : keys) {
        QTest::keyClick(&viewer, Qt::Key(key));
        // Waiting here after each key means that the next one is pressed only when the picture
        // before has been read.
        actual += shown(viewer);
    }
    QCOMPARE(actual, seen);
}

void tst_Viewer::emptyListStaysStill()
{
    Viewer viewer;
    viewer.resize(40, 40);
    viewer.displayItem(path("b.png"));
    // Stepping is tried both before a list was ever set and after an empty one was handed in; b
    // has to survive both.
    viewer.slotShowNext();
    viewer.slotShowPrevious();
    viewer.slotSetItems({});
    viewer.slotShowNext();
    viewer.slotShowPrevious();
    QTest::keyClick(&viewer, Qt::Key_Space);
    QCOMPARE(shown(viewer), QString("b"));

    // A show started on an empty viewer ticks without effect.
    viewer.slotSlideShow();
    QTimer* timer = viewer.findChild<QTimer*>();
    QVERIFY(timer && timer->isActive());
    // invokeMethod returns false if there is no such slot, so renaming slotTimeOut fails here
    // instead of passing unnoticed.
    QVERIFY(QMetaObject::invokeMethod(&viewer, "slotTimeOut"));
    QCOMPARE(shown(viewer), QString("b"));
}

void tst_Viewer::doubleClickAsksToHide_data()
{
    QTest::addColumn<int>("button");
    // The underscore is needed because Qt defines "signals" as a macro. QFETCH looks the column up
    // by the variable's name, so both must match.
    QTest::addColumn<QStringList>("signals_");
    QTest::newRow("left") << int(Qt::LeftButton) << QStringList{"hideMe", "showItem"};
    QTest::newRow("right") << int(Qt::RightButton) << QStringList{"hideMe"};
}

void tst_Viewer::doubleClickAsksToHide()
{
    QFETCH(int, button);
    QFETCH(QStringList, signals_);
    Viewer viewer;
    viewer.displayItem(path("a.png"));
    // One list filled by both handlers records the sequence as well as the count: for the left
    // button hideMe has to come before showItem.
    QStringList order;
    QString shownPath;
    connect(&viewer, &Viewer::hideMe, this, [&] { order << "hideMe"; });
    connect(&viewer, &Viewer::showItem, this, [&](const QString& p) {
        order << "showItem";
        shownPath = p;
    });
    // Sent alone: the presses of a full double click would open the menu.
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5),
                      Qt::MouseButton(button), Qt::MouseButton(button), Qt::NoModifier);
    QApplication::sendEvent(&viewer, &event);
    QCOMPARE(order, signals_);
    if (signals_.contains("showItem"))
        QCOMPARE(shownPath, path("a.png"));
}

void tst_Viewer::slideShowTogglesAndStepsBack()
{
    Viewer viewer;
    viewer.resize(40, 40);
    viewer.displayItem(path("a.png"));
    viewer.slotSetItems({path("a.png"), path("b.png"), path("c.png")});
    QTimer* timer = viewer.findChild<QTimer*>();
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    // Starting the show does not step by itself: the first tick goes from a back round to c, the
    // second to b.
    viewer.slotSlideShow();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 5000);
    QVERIFY(QMetaObject::invokeMethod(&viewer, "slotTimeOut"));
    QCOMPARE(shown(viewer), QString("c"));
    QVERIFY(QMetaObject::invokeMethod(&viewer, "slotTimeOut"));
    QCOMPARE(shown(viewer), QString("b"));
    viewer.slotSlideShow();
    QVERIFY(!timer->isActive());
}

// Whatever stops the show must also do its usual work: Page Up moves from a to b, Escape emits
// hideMe once. slotSlideShow is a toggle, so each restart below relies on the stop checked just
// before it.
void tst_Viewer::keyStopsTheShowAndStillActs()
{
    Viewer viewer;
    viewer.resize(40, 40);
    viewer.displayItem(path("a.png"));
    viewer.slotSetItems({path("a.png"), path("b.png"), path("c.png")});
    QTimer* timer = viewer.findChild<QTimer*>();

    viewer.slotSlideShow();
    QTest::keyClick(&viewer, Qt::Key_PageUp);
    QVERIFY(!timer->isActive());
    QCOMPARE(shown(viewer), QString("b"));

    viewer.slotSlideShow();
    QSignalSpy hide(&viewer, &Viewer::hideMe);
    QTest::keyClick(&viewer, Qt::Key_Escape);
    QVERIFY(!timer->isActive());
    QCOMPARE(hide.count(), 1);

    viewer.slotSlideShow();
    QTest::mousePress(&viewer, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!timer->isActive());
}

void tst_Viewer::menuOffersOnlyTheSlideShow()
{
    Viewer viewer;
    // Direct children only, so that a menu belonging to some nested widget is not mistaken for the
    // viewer's own.
    QMenu* menu = viewer.findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QString("&Slide show"));
    menu->actions().first()->trigger();
    QVERIFY(viewer.findChild<QTimer*>()->isActive());
}

void tst_Viewer::keysReachTheShownViewer_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("seen");
    QTest::addColumn<bool>("hidden");
    // The test starts on b in the list a, b, c, so next is c and previous is a. Escape leaves b
    // displayed and only asks to hide.
    QTest::newRow("page up shows the next") << int(Qt::Key_PageUp) << "c" << false;
    QTest::newRow("page down shows the previous") << int(Qt::Key_PageDown) << "a" << false;
    QTest::newRow("space shows the previous") << int(Qt::Key_Space) << "a" << false;
    QTest::newRow("escape asks to hide") << int(Qt::Key_Escape) << "b" << true;
}

// A browser as a host builds one: a double click on an item in a list whose
// items can be renamed in place swaps the page for the viewer. The keys are
// typed into the window, as a keyboard does, not sent to the viewer.
void tst_Viewer::keysReachTheShownViewer()
{
    QFETCH(int, key);
    QFETCH(QString, seen);
    QFETCH(bool, hidden);
    QWidget host;
    auto* stack = new QStackedLayout(&host);
    auto* list = new QListWidget;
    list->setViewMode(QListView::IconMode);
    auto* item = new QListWidgetItem("b", list);
    // By default a double click also opens the in-place editor of an editable item, which makes
    // the list a rival for the keyboard focus.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    auto* viewer = new Viewer;
    // The first widget added becomes the current page, so the list is on show at the start. The
    // layout also makes both widgets children of host, which deletes them.
    stack->addWidget(list);
    stack->addWidget(viewer);
    connect(list, &QListWidget::itemDoubleClicked, viewer, [&] {
        viewer->displayItem(path("b.png"));
        viewer->slotSetItems({path("a.png"), path("b.png"), path("c.png")});
        stack->setCurrentWidget(viewer);
    });
    QSignalSpy hide(viewer, &Viewer::hideMe);
    host.resize(200, 200);
    host.show();
    host.activateWindow();
    // Keys typed into a window go to its focus widget, which needs the window to be active first.
    QVERIFY(QTest::qWaitForWindowActive(&host));
    list->setFocus();
    const QPoint centre = list->visualItemRect(item).center();
    // visualItemRect is in viewport coordinates, while the click goes to the host's window, hence
    // the mapping.
    QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, list->viewport()->mapTo(&host, centre));
    QCOMPARE(stack->currentWidget(), viewer);
    QCOMPARE(shown(*viewer), QString("b"));

    // Passes only if the viewer took over the focus when the page was swapped, since nothing here
    // gives it the focus.
    QTest::keyClick(host.windowHandle(), Qt::Key(key));
    QCOMPARE(shown(*viewer), seen);
    QCOMPARE(hide.count(), hidden ? 1 : 0);
}

QTEST_MAIN(tst_Viewer)
#include "tst_Viewer.moc"
