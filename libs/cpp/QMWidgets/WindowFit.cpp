// Fitting windows, frame and title bar included, to the screen they open on.
#include "WindowFit.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace QMWidgets {

namespace {

bool testingRoomSet = false;
WindowFit::Room testingRoom;

// The frame the window system gave the last window it framed: the windows
// not yet shown will most likely get the same.
QMargins lastFrame;
bool lastFrameKnown = false;

// Platforms that draw no frames around windows.
bool framelessPlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

// Before any window was framed: enough for the title bars and borders of the
// common desktops (GNOME's and Windows' come near 40 logical pixels high).
QMargins guessedFrame()
{
    return framelessPlatform() ? QMargins() : QMargins(8, 40, 8, 8);
}

// Windows the window system draws no frame around.
bool framelessWindow(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return (window->windowFlags() & Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip
        || type == Qt::SplashScreen;
}

// The frame the window system has put around the window, or none yet. The
// headless platforms' frames are make-believe: windows there are placed as
// if they had none.
QMargins frameOf(const QWidget* window)
{
    if (framelessPlatform())
        return QMargins();
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// Shrinks the minimum and the size of the window to the room, and moves its
// frame inside the room where the window has a place already.
void applyRoom(QWidget* window, const WindowFit::Room& room, bool place)
{
    if (window->isMaximized() || window->isFullScreen())
        return;
    const QSize largest = WindowFit::largestClientSize(room);
    // A window's layout sets its minimum size when it is first laid out;
    // before the first show that has not happened yet.
    if (QLayout* layout = window->layout())
        layout->activate();
    const QSize minimum = window->minimumSize();
    if (minimum.width() > largest.width() || minimum.height() > largest.height())
        window->setMinimumSize(minimum.boundedTo(largest));
    const QSize size = window->size().boundedTo(largest).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    if (!place)
        return;
    // A window's position is its frame's, as move() takes it.
    const QRect frame(window->pos(), window->size().grownBy(room.frame));
    const QRect fitted = WindowFit::fittedFrame(frame, room.available);
    if (fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft());
}

// Watches one window: fits it at every show, and checks its real frame
// once the window system has put one around it.
class FitGuard : public QObject
{
public:
    explicit FitGuard(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QStringLiteral("WindowFitGuard"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            // Placed by its owner, by a dialog's centring over its parent or
            // by an earlier show, the window is moved in as well; otherwise
            // the window system places it and the check below follows.
            applyRoom(m_window, WindowFit::roomFor(m_window), m_window->testAttribute(Qt::WA_Moved));
            m_waitingForFrame = true;
            m_gaveUp = false;
            m_sinceShow.start();
            scheduleCheck();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_waitingForFrame)
                scheduleCheck();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void scheduleCheck()
    {
        if (m_checkScheduled)
            return;
        m_checkScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_checkScheduled = false;
            check();
        });
    }

    void check()
    {
        if (!m_waitingForFrame || !m_window->isVisible())
            return;
        const QMargins frame = frameOf(m_window);
        if (!frame.isNull()) {
            lastFrame = frame;
            lastFrameKnown = true;
        } else if (!framelessPlatform() && !framelessWindow(m_window) && !testingRoomSet) {
            // Not framed yet: the window manager's frame comes with one of
            // the next moves. After a while the window counts as frameless,
            // and is checked as it is.
            const qint64 left = 2000 - m_sinceShow.elapsed();
            if (!m_gaveUp && left > 0) {
                if (!m_lastChance) {
                    m_lastChance = true;
                    QTimer::singleShot(int(left), this, [this] {
                        m_lastChance = false;
                        m_gaveUp = true;
                        check();
                    });
                }
                return;
            }
        }
        // One check per show: later on, a window the user drags partly off
        // the screen stays where it was put.
        m_waitingForFrame = false;
        applyRoom(m_window, WindowFit::roomFor(m_window), true);
    }

    QWidget* m_window;
    bool m_waitingForFrame = false;
    bool m_checkScheduled = false;
    bool m_lastChance = false;
    bool m_gaveUp = false;
    QElapsedTimer m_sinceShow;
};

} // namespace

void WindowFit::fit(QWidget* window, const QSize& wanted)
{
    if (!window)
        return;
    window->resize(wanted.expandedTo(QSize(0, 0)));
    keepOnScreen(window);
    applyRoom(window, roomFor(window), window->isVisible() || window->testAttribute(Qt::WA_Moved));
}

void WindowFit::keepOnScreen(QWidget* window)
{
    if (!window || window->findChild<QObject*>(QStringLiteral("WindowFitGuard"), Qt::FindDirectChildrenOnly))
        return;
    new FitGuard(window);
}

QRect WindowFit::fittedFrame(const QRect& frame, const QRect& available)
{
    if (available.isEmpty())
        return frame;
    QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
    // The top left corner wins where both cannot be in: a title bar must
    // stay within reach.
    fitted.moveLeft(qMax(available.left(), qMin(fitted.left(), available.right() + 1 - fitted.width())));
    fitted.moveTop(qMax(available.top(), qMin(fitted.top(), available.bottom() + 1 - fitted.height())));
    return fitted;
}

QSize WindowFit::largestClientSize(const Room& room)
{
    return QSize(qMax(1, room.available.width() - room.frame.left() - room.frame.right()),
                 qMax(1, room.available.height() - room.frame.top() - room.frame.bottom()));
}

WindowFit::Room WindowFit::roomFor(const QWidget* window)
{
    if (testingRoomSet)
        return testingRoom;
    Room room;
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without a screen no window shows; the size is kept to what every
    // window system takes.
    room.available = screen ? screen->availableGeometry() : QRect(0, 0, 4096, 4096);
    const QMargins frame = window && window->isVisible() ? frameOf(window) : QMargins();
    if (!frame.isNull())
        room.frame = frame;
    else if (window && framelessWindow(window))
        room.frame = QMargins();
    else
        room.frame = lastFrameKnown ? lastFrame : guessedFrame();
    return room;
}

void WindowFit::setRoomForTesting(const Room& room)
{
    testingRoomSet = !room.available.isEmpty();
    testingRoom = room;
}

} // namespace QMWidgets
