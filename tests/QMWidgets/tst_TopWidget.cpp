/*
 * Checks a frameless top-level window that draws its own title bar with icon, buttons and overlay,
 * and that can run modally through exec(). Many tests find the parts by object name or type and
 * compare their geometry, since the order in the title bar depends on whether the build is a store
 * build. That is decided by a marker file, so setIndependent() has to come before the window is
 * made and is undone at the end of the test. Because exec() blocks, the action that ends it is
 * queued on a timer beforehand, in most cases with a second timer that stops a run which would not
 * end.
 */
#include "AppTestMain.h"

#include <QMWidgets/App.h>
#include <QMWidgets/IconLabel.h>
#include <QMWidgets/TitleLabel.h>
#include <QMWidgets/TopWidget.h>

#include <QAction>
#include <QBitmap>
#include <QBoxLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <functional>

using QMWidgets::TopWidget;

namespace {

// Gives null when there is no such button; the callers use the result unchecked, so the names must
// match those the window sets.
QPushButton* part(TopWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(name);
}

QMWidgets::TitleLabel* title(TopWidget& w)
{
    return w.findChild<QMWidgets::TitleLabel*>("TopWidgetTitle");
}

// Creates or removes the marker file and checks that the App follows at once, without a restart.
void setIndependent(bool on)
{
    if (on) {
        QDir().mkpath("Resources");
        QFile marker("Resources/independent");
        QVERIFY(marker.open(QIODevice::WriteOnly));
    } else {
        QFile::remove("Resources/independent");
    }
    QCOMPARE(QMWidgets::App::isStoreBuild(), !on);
}

// The x of each title-bar part, for the parts that are shown.
int xOf(QWidget* widget)
{
    // isVisibleTo() tells whether the part would show together with its window. A hidden part
    // gives -1, so its old place cannot be mistaken for a current one.
    return widget->isVisibleTo(widget->window()) ? widget->mapTo(widget->window(), QPoint()).x() : -1;
}

using Ending = std::function<void(TopWidget*)>;

} // namespace

// Lets a QVariant, and so a test column, hold the function. The macro specialises a Qt template
// and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Ending)

class tst_TopWidget : public QObject
{
    Q_OBJECT
private slots:
    void partsAreNamedAndSized_data();
    void partsAreNamedAndSized();
    void contentForms();
    void execResult_data();
    void execResult();
    void execRunsAgainWithOneEscapeAction();
    void destroyedDuringExecEndsIt();
    void acceptAndRejectOutsideExec();
    void titleOrder_data();
    void titleOrder();
    void hiddenButtonLeavesItsPlace();
    void iconShowsOnlyWhenSet();
    void dragMovesWindowAndOverlay();
    void secondOverlayDeletesTheFirst();
    void pictureAndMovieOverlays();
    void titleTextStaysClearOfIconAndButtons_data();
    void titleTextStaysClearOfIconAndButtons();
    void opensOverItsHost_data();
    void opensOverItsHost();
};

void tst_TopWidget::partsAreNamedAndSized_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("fixedWidth");  // -1: not fixed
    QTest::addColumn<int>("fixedHeight");
    QTest::newRow("close") << "TopWidgetClose" << "Close" << 24 << 24;
    QTest::newRow("maximize") << "TopWidgetMaximize" << "Maximize" << 24 << 24;
    QTest::newRow("minimize") << "TopWidgetMinimize" << "Minimize" << 24 << 24;
    QTest::newRow("title") << "TopWidgetTitle" << "Title" << -1 << 28;
}

void tst_TopWidget::partsAreNamedAndSized()
{
    QFETCH(QString, name);
    QFETCH(QString, toolTip);
    QFETCH(int, fixedWidth);
    QFETCH(int, fixedHeight);
    TopWidget w(false, nullptr);
    // Without a parent and without a frame from the system, so the title bar must supply the
    // close, maximize and minimize buttons.
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w.isWindow());
    auto* widget = w.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), toolTip);
    QCOMPARE(widget->minimumHeight(), fixedHeight);
    QCOMPARE(widget->maximumHeight(), fixedHeight);
    // A width of -1 marks the title, which stretches sideways; for the buttons equal minimum and
    // maximum mean a fixed size.
    if (fixedWidth >= 0) {
        QCOMPARE(widget->minimumWidth(), fixedWidth);
        QCOMPARE(widget->maximumWidth(), fixedWidth);
        QVERIFY(qobject_cast<QPushButton*>(widget)->isFlat());
        QVERIFY(qobject_cast<QPushButton*>(widget)->text().isEmpty());
    } else {
        QCOMPARE(widget->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(widget->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // The height must replace both bounds: if just the minimum rose to 40, the old maximum of
        // 28 would contradict it.
        w.setTitleHeight(40);
        QCOMPARE(widget->minimumHeight(), 40);
        QCOMPARE(widget->maximumHeight(), 40);
    }
}

// The first constructor argument decides where content goes. With false, contentLayout() is the
// window's own layout and already holds the title as item 0. With true, it is the empty layout of
// a separate widget that lies below the title.
void tst_TopWidget::contentForms()
{
    {
        TopWidget plain(false, nullptr);
        QVERIFY(!plain.findChild<QWidget*>("TopOverWidget"));
        QCOMPARE(plain.contentLayout(), plain.layout());
        QCOMPARE(plain.contentLayout()->itemAt(0)->widget(), title(plain));
        // One call sets both the text in the title bar and the title the window system knows.
        plain.setTitle("Tuner");
        QCOMPARE(title(plain)->text(), QString("Tuner"));
        QCOMPARE(plain.windowTitle(), QString("Tuner"));
    }
    TopWidget over(true, nullptr);
    auto* overWidget = over.findChild<QWidget*>("TopOverWidget");
    QVERIFY(overWidget);
    QCOMPARE(over.contentLayout()->parentWidget(), overWidget);
    QCOMPARE(over.contentLayout()->count(), 0);
    QCOMPARE(over.layout()->itemAt(0)->widget(), title(over));
    QCOMPARE(over.layout()->itemAt(1)->widget(), overWidget);
}

// Each row is a function that ends a running exec(), with the result expected from it. Accepting
// gives 1; the other ways of closing or hiding the window give 0.
void tst_TopWidget::execResult_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("result");
    QTest::newRow("accept") << Ending([](TopWidget* w) { w->accept(); }) << 1;
    QTest::newRow("reject") << Ending([](TopWidget* w) { w->reject(); }) << 0;
    // The key works through a shortcut, and shortcuts act in the active window, so the window is
    // made active first.
    QTest::newRow("Escape") << Ending([](TopWidget* w) {
        QApplication::setActiveWindow(w);
        QTest::keyClick(w, Qt::Key_Escape);
    }) << 0;
    QTest::newRow("close button") << Ending([](TopWidget* w) { part(*w, "TopWidgetClose")->click(); }) << 0;
    QTest::newRow("close()") << Ending([](TopWidget* w) { w->close(); }) << 0;
    // Sent to the QWindow, as a close request from the window system arrives, and not by calling
    // close() on the widget.
    QTest::newRow("window system close") << Ending([](TopWidget* w) {
        QCloseEvent event;
        QCoreApplication::sendEvent(w->windowHandle(), &event);
    }) << 0;
    QTest::newRow("hide()") << Ending([](TopWidget* w) { w->hide(); }) << 0;
    // The first ending decides: hiding after accept() must not turn the result back to 0.
    QTest::newRow("accept, then hidden") << Ending([](TopWidget* w) {
        w->accept();
        w->hide();
    }) << 1;
}

void tst_TopWidget::execResult()
{
    QFETCH(Ending, ending);
    QFETCH(int, result);
    TopWidget w(false, nullptr);
    w.contentLayout()->addWidget(new QPushButton("Content"));
    bool wasModal = false;
    // Runs inside the event loop of exec(), when the window is shown and modal. The state is noted
    // before the ending changes it and checked after exec() has returned.
    QTimer::singleShot(0, &w, [&w, &wasModal, ending] {
        wasModal = w.isVisible() && w.isModal();
        ending(&w);
    });
    // A run that does not end is ended by the test, which then fails.
    QTimer::singleShot(5000, &w, [&w] { w.accept(); });
    QCOMPARE(w.exec(), result);
    QVERIFY(wasModal);
    QVERIFY(!w.isVisible());
}

// A second run must not add another Escape action. Qt treats two enabled actions with the same
// shortcut in one window as ambiguous and triggers neither, so Escape would stop working.
void tst_TopWidget::execRunsAgainWithOneEscapeAction()
{
    TopWidget w(false, nullptr);
    for (int run = 0; run < 2; ++run) {
        QTimer::singleShot(0, &w, [&w] {
            QApplication::setActiveWindow(&w);
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        QTimer::singleShot(5000, &w, [&w] { w.accept(); });
        QCOMPARE(w.exec(), 0);
    }
    QCOMPARE(w.actions().size(), 1);
    QCOMPARE(w.actions().first()->shortcut(), QKeySequence(Qt::Key_Escape));
}

// exec() has to notice that its own window is gone, return 0 and leave the members of the dead
// object alone.
void tst_TopWidget::destroyedDuringExecEndsIt()
{
    auto* w = new TopWidget(true, nullptr);
    QPointer<TopWidget> guard(w);
    // The timer has no context object; the deletion happens inside the event loop of exec(), while
    // that function is still on the stack.
    QTimer::singleShot(0, [w] { delete w; });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // The QPointer becomes null with the deletion, so a late timeout does not call into a window
    // that no longer exists.
    connect(&watchdog, &QTimer::timeout, [guard] {
        if (guard)
            guard->accept();
    });
    watchdog.start(5000);
    QCOMPARE(w->exec(), 0);
    QVERIFY(!guard);

    // Closed with delete-on-close, the same.
    auto* closing = new TopWidget(false, nullptr);
    closing->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TopWidget> closingGuard(closing);
    QTimer::singleShot(0, closing, [closing] { closing->close(); });
    QCOMPARE(closing->exec(), 0);
    // Delete-on-close uses deferred deletion, which waits for an event loop to handle it. None is
    // running here, so the events are sent by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!closingGuard);
}

// Without a run to end, accept() leaves the window open, while reject() still hides it.
void tst_TopWidget::acceptAndRejectOutsideExec()
{
    TopWidget w(false, nullptr);
    w.show();
    w.accept();
    QVERIFY(w.isVisible());
    w.reject();
    QVERIFY(!w.isVisible());
}

void tst_TopWidget::titleOrder_data()
{
    QTest::addColumn<bool>("independent");
    QTest::newRow("store build") << false;
    QTest::newRow("independent") << true;
}

void tst_TopWidget::titleOrder()
{
    QFETCH(bool, independent);
    // Set before the window is made, which is when the title bar is put together.
    setIndependent(independent);
    TopWidget w(false, nullptr);
    QPixmap icon(10, 10);
    icon.fill(Qt::red);
    // Needed for the comparison: without a picture the icon stays hidden and xOf() gives -1.
    w.setIcon(icon);
    w.resize(400, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int close = xOf(part(w, "TopWidgetClose"));
    const int maximize = xOf(part(w, "TopWidgetMaximize"));
    const int minimize = xOf(part(w, "TopWidgetMinimize"));
    const int iconX = xOf(w.findChild<QMWidgets::IconLabel*>());
    // The middle of the title in window coordinates, the same ones xOf() uses.
    const int centre = title(w)->mapTo(&w, QPoint()).x() + title(w)->width() / 2;
    if (independent) {
        // Icon at the left, buttons at the right.
        QVERIFY(iconX < minimize && minimize < maximize && maximize < close);
        // A button is 24 wide, so close + 24 is its right edge, which must come within 2 pixels of
        // the title's end. With a title 400 wide, close must be at 374 or more.
        QVERIFY(close + 24 >= title(w)->width() - 2);
        QVERIFY(iconX <= 2);
    } else {
        // Buttons at the left, icon about the middle of what is left.
        QVERIFY(close < maximize && maximize < minimize && minimize < iconX);
        QVERIFY(close <= 2);
        // iconX + 12 is the middle of the icon. Three buttons of 24 take about 72 pixels at the
        // left, which moves the middle of the remaining space some 36 to the right of the centre;
        // 60 leaves room for spacing.
        QVERIFY(qAbs(iconX + 12 - centre) < 60);
    }
    // The marker file outlives the test, and later ones expect a store build unless they set it
    // themselves.
    setIndependent(false);
}

// In this build the order is minimize, maximize, close from left to right. Hiding the middle
// button lets minimize move into its place, while close stays at the edge.
void tst_TopWidget::hiddenButtonLeavesItsPlace()
{
    setIndependent(true);
    TopWidget w(false, nullptr);
    w.resize(400, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const int close = xOf(part(w, "TopWidgetClose"));
    const int maximize = xOf(part(w, "TopWidgetMaximize"));
    const int minimize = xOf(part(w, "TopWidgetMinimize"));
    w.hideMaximizeButton();
    // A layout change is normally carried out by a posted event. Handling events and activating
    // both layouts brings the positions up to date before they are read.
    QCoreApplication::processEvents();
    w.layout()->activate();
    title(w)->layout()->activate();
    QCOMPARE(xOf(part(w, "TopWidgetMaximize")), -1);
    QCOMPARE(xOf(part(w, "TopWidgetClose")), close);
    QCOMPARE(xOf(part(w, "TopWidgetMinimize")), maximize);
    w.showMaximizeButton();
    title(w)->layout()->activate();
    // Back at the first positions, so hiding and showing leaves no shift behind.
    QCOMPARE(xOf(part(w, "TopWidgetMinimize")), minimize);
    QCOMPARE(xOf(part(w, "TopWidgetMaximize")), maximize);
    w.hideCloseButton();
    w.hideMinimizeButton();
    QVERIFY(!part(w, "TopWidgetClose")->isVisibleTo(&w));
    QVERIFY(!part(w, "TopWidgetMinimize")->isVisibleTo(&w));
    w.showCloseButton();
    w.showMinimizeButton();
    QVERIFY(part(w, "TopWidgetClose")->isVisibleTo(&w));
    QVERIFY(part(w, "TopWidgetMinimize")->isVisibleTo(&w));
    setIndependent(false);
}

void tst_TopWidget::iconShowsOnlyWhenSet()
{
    TopWidget w(false, nullptr);
    // Found by its type, since it has no object name, as the next check confirms.
    auto* icon = w.findChild<QMWidgets::IconLabel*>();
    QVERIFY(icon);
    QVERIFY(icon->objectName().isEmpty());
    QCOMPARE(icon->minimumSize(), QSize(24, 24));
    QCOMPARE(icon->maximumSize(), QSize(24, 24));
    w.show();
    QVERIFY(!icon->isVisible());
    QPixmap wide(60, 12);
    wide.fill(Qt::blue);
    w.setIcon(wide);
    QVERIFY(icon->isVisible());
    // A picture of 60 by 12 comes out as 24 by 24, so the pixmap fits the fixed label whatever
    // shape was set.
    QCOMPARE(icon->pixmap(Qt::ReturnByValue).size(), QSize(24, 24));
}

void tst_TopWidget::dragMovesWindowAndOverlay()
{
    TopWidget w(false, nullptr);
    w.resize(300, 200);
    w.move(100, 100);
    // Made without a parent; the title takes it over in setTitleOverlay().
    auto* overlay = new QWidget;
    overlay->resize(20, 20);
    w.setTitleOverlay(overlay, QPoint(40, 5));
    // As a tool tip window the overlay has its own place on the screen, so it does not move along
    // as a child would and must be moved by the title.
    QVERIFY(overlay->windowFlags() & Qt::ToolTip);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(overlay->isVisible());
    QMWidgets::TitleLabel* label = title(w);
    QCOMPARE(overlay->pos(), label->mapToGlobal(QPoint(40, 5)));

    const QPoint press(150, 10);
    const QPoint windowBefore = w.pos();
    // The events carry their own global positions, so the test does not depend on where the real
    // cursor is.
    QMouseEvent down(QEvent::MouseButtonPress, press, label->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(label, &down);
    const QPoint globalTo = label->mapToGlobal(press) + QPoint(50, 30);
    // In a move event the button that changed is none, while the held ones include the left; a
    // drag is recognised by the latter.
    QMouseEvent move(QEvent::MouseMove, label->mapFromGlobal(globalTo), globalTo, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(label, &move);
    // The pressed point stays under the cursor, wherever the title lies in
    // the window (here in the middle of an empty one).
    QTRY_COMPARE(label->mapToGlobal(press), globalTo);
    QCOMPARE(w.pos(), windowBefore + QPoint(50, 30));

    // Retried, because the overlay may follow a moment after the window has moved.
    QTRY_COMPARE(overlay->pos(), label->mapToGlobal(QPoint(40, 5)));

    // Hidden and shown with the title.
    w.hide();
    QVERIFY(!overlay->isVisible());
    w.show();
    QVERIFY(overlay->isVisible());
}

// The title owns its overlay: setting another deletes the old one at once, and destroying the
// window deletes the last.
void tst_TopWidget::secondOverlayDeletesTheFirst()
{
    QPointer<QWidget> first = new QWidget;
    QPointer<QWidget> second = new QWidget;
    {
        TopWidget w(false, nullptr);
        w.setTitleOverlay(first, QPoint());
        QVERIFY(first);
        w.setTitleOverlay(second, QPoint(3, 3));
        QVERIFY(!first);
        QVERIFY(second);
        QCOMPARE(title(w)->overlayWidget(), second.data());
    }
    QVERIFY(!second);

    // An overlay its owner deleted leaves no dangling one behind.
    TopWidget w(false, nullptr);
    // Deleted from outside while the title still holds it. Showing, hiding and replacing it
    // afterwards must not touch the old pointer.
    auto* gone = new QWidget;
    w.setTitleOverlay(gone, QPoint());
    delete gone;
    w.show();
    w.hide();
    w.setTitleOverlay(new QWidget, QPoint());
}

void tst_TopWidget::pictureAndMovieOverlays()
{
    // Left half opaque, right half see-through.
    QPixmap picture(20, 10);
    picture.fill(Qt::transparent);
    {
        // The block ends the painter before the picture is used; a pixmap should not be read or
        // copied while it is being painted on.
        QPainter p(&picture);
        p.fillRect(0, 0, 10, 10, Qt::green);
    }
    TopWidget w(false, nullptr);
    w.setTitlePixmap(picture, QPoint(5, 2));
    QWidget* overlay = title(w)->overlayWidget();
    QVERIFY(overlay);
    QCOMPARE(overlay->size(), QSize(20, 10));
    // The overlay is cut to shape by a mask taken from the see-through parts: x 2 lies in the
    // opaque half and x 15 in the other.
    QVERIFY(!overlay->autoFillBackground());
    QVERIFY(overlay->mask().contains(QPoint(2, 5)));
    QVERIFY(!overlay->mask().contains(QPoint(15, 5)));

    // The QPointer shows below whether the window deleted the movie along with its overlay; it
    // must not, and the test deletes the movie itself.
    QPointer<QMovie> movie = new QMovie(":/pix/loading.gif");
    QVERIFY(movie->isValid());
    {
        TopWidget withMovie(false, nullptr);
        withMovie.setTitleMovie(movie, QPoint());
        // Setting the movie also starts it, which provides the first frame that the overlay takes
        // its size and mask from.
        QCOMPARE(movie->state(), QMovie::Running);
        QWidget* movieOverlay = title(withMovie)->overlayWidget();
        QCOMPARE(movieOverlay->size(), movie->currentPixmap().size());
        QVERIFY(!movieOverlay->mask().isEmpty());
    }
    QVERIFY2(movie, "the movie stays the caller's");
    delete movie;
}

void tst_TopWidget::titleTextStaysClearOfIconAndButtons_data()
{
    QTest::addColumn<bool>("independent");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    // The store build centres the icon, where a centred title would lie.
    QTest::newRow("store build") << false << "Frameless window" << 420;
    QTest::newRow("store build, long title") << false << "A frameless window with a rather long title text" << 300;
    QTest::newRow("independent") << true << "Frameless window" << 420;
    QTest::newRow("independent, narrow") << true << "A frameless window with a rather long title" << 200;
}

// The title text never lies under the icon or a button: the label is drawn
// alone, without the widgets on top of it, and no column of text may fall
// where one of them is.
void tst_TopWidget::titleTextStaysClearOfIconAndButtons()
{
    QFETCH(bool, independent);
    QFETCH(QString, text);
    QFETCH(int, width);
    setIndependent(independent);
    TopWidget w(false, nullptr);
    w.setTitle(text);
    QPixmap icon(24, 24);
    icon.fill(Qt::red);
    w.setIcon(icon);
    w.resize(width, 120);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QMWidgets::TitleLabel* label = title(w);
    // Puts icon and buttons in their final places before their geometry is compared with the drawn
    // text.
    label->layout()->activate();

    QImage alone(label->size(), QImage::Format_RGB32);
    alone.fill(label->palette().color(label->backgroundRole()));
    // The default flags would draw the child widgets too. Passing just the background flag leaves
    // them out, so a pixel that differs belongs to the title's own drawing.
    label->render(&alone, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // The corner is taken as plain background; the format has no alpha, so pixels can be compared
    // directly.
    const QRgb background = alone.pixel(0, 0);
    QList<int> textColumns;
    // A column is listed once, at its first differing pixel. The list therefore ascends, and
    // first() and last() are the edges of the text.
    for (int x = 0; x < alone.width(); ++x)
        for (int y = 0; y < alone.height(); ++y)
            if (alone.pixel(x, y) != background) {
                textColumns << x;
                break;
            }
    // Without this check the loop below would pass when nothing had been drawn.
    QVERIFY2(textColumns.size() > 20, "the title is drawn");
    for (QWidget* part : label->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A hidden part covers nothing, and its geometry may be out of date.
        if (part->isHidden())
            continue;
        // right() is the last column inside the part: at left 0 and width 24 it is 23, so text may
        // begin at 24.
        for (int x : textColumns)
            QVERIFY2(x < part->geometry().left() || x > part->geometry().right(),
                     qPrintable(QString("text at x %1 under %2 (%3 to %4)")
                                    .arg(x)
                                    .arg(part->objectName().isEmpty() ? "the icon" : part->objectName())
                                    .arg(part->geometry().left())
                                    .arg(part->geometry().right())));
    }
    // Where there is room, the title stays centred as it was.
    if (independent && width >= 400) {
        // The middle between the outermost text columns may lie up to 7 pixels from the middle of
        // the label.
        const int middle = (textColumns.first() + textColumns.last()) / 2;
        QVERIFY(qAbs(middle - label->width() / 2) < 8);
    }
    setIndependent(false);
}

void tst_TopWidget::opensOverItsHost_data()
{
    QTest::addColumn<bool>("parented");
    QTest::addColumn<bool>("withHost");
    QTest::newRow("child of the host") << true << true;
    QTest::newRow("no parent, over the active window") << false << true;
    QTest::newRow("no window at all: centred on the screen") << false << false;
}

void tst_TopWidget::opensOverItsHost()
{
    QFETCH(bool, parented);
    QFETCH(bool, withHost);
    // Declared before the window, so the window is destroyed first and has left its parent by the
    // time the host goes.
    QWidget host;
    host.setGeometry(300, 160, 420, 360);
    if (withHost) {
        host.show();
        host.activateWindow();
        // The row without a parent relies on the active window, so the host must really be active
        // before exec() is called.
        QVERIFY(QTest::qWaitForWindowActive(&host));
    }
    TopWidget w(false, parented ? &host : nullptr);
    w.resize(200, 100);
    QPoint opened;
    // The position is read while the window is open, after exec() has placed it.
    QTimer::singleShot(0, &w, [&] {
        opened = w.geometry().center();
        w.reject();
    });
    QTimer::singleShot(5000, &w, [&w] { w.accept(); });
    QCOMPARE(w.exec(), 0);
    // The frame counts as part of the host, so its centre can differ from that of the content.
    const QPoint expected = withHost ? host.frameGeometry().center()
                                     : QGuiApplication::primaryScreen()->availableGeometry().center();
    // Centres of even sizes are rounded to whole pixels, so a difference of 2 in x and y together
    // is allowed.
    QVERIFY2((opened - expected).manhattanLength() <= 2,
             qPrintable(QString("opened at %1,%2, expected %3,%4").arg(opened.x()).arg(opened.y()).arg(expected.x()).arg(expected.y())));

    // Moved by the user, it opens there again.
    w.move(20, 30);
    // The second run starts from the moved place: centring belongs to the first opening and must
    // not undo a later move.
    QTimer::singleShot(0, &w, [&] {
        opened = w.pos();
        w.reject();
    });
    QCOMPARE(w.exec(), 0);
    QCOMPARE(opened, QPoint(20, 30));
}

STRUMVALE_APP_TEST_MAIN(tst_TopWidget)
#include "tst_TopWidget.moc"
