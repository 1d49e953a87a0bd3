#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace QMWidgets {

// Keeps the program's windows on the screen they open on: a window's frame,
// title bar included, lies inside the screen's available geometry (the
// screen less its panels), however large a size was stored or asked for and
// whatever the scale. The one place where windows are fitted, so that every
// window follows the same rule.
class WindowFit
{
public:
    // What a window needs beyond its client area: the window system's frame
    // around it. Before a window is first shown its frame is not known; the
    // last one seen stands in, or a generous guess.
    struct Room
    {
        QRect available;
        QMargins frame;
    };

    // Sizes a window about to open at the wanted client size (a stored one,
    // say), bounded so that its frame fits the screen, and keeps it on the
    // screen whenever it is shown (keepOnScreen).
    static void fit(QWidget* window, const QSize& wanted);
    // Fits the window at every show: its minimum size and size so that its
    // frame fits the available geometry, and its frame moved inside it where
    // it would stand out; once the window system has put its frame around
    // the window, the real frame is checked once more. Placement inside the
    // screen stays the window system's, or the dialog's over its parent.
    static void keepOnScreen(QWidget* window);

    // The frame moved and shrunk as little as needed to lie inside the
    // available area; a frame that fits is returned as it is.
    static QRect fittedFrame(const QRect& frame, const QRect& available);
    // The largest client size whose frame fits the room.
    static QSize largestClientSize(const Room& room);
    // The room a window has on its screen now.
    static Room roomFor(const QWidget* window);

    // Makes every fit use the given room instead of the screens': a test's
    // small virtual screen. An empty available area ends it.
    static void setRoomForTesting(const Room& room);
};

} // namespace QMWidgets
