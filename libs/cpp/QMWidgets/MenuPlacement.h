#pragma once

#include <QRect>

class QMenu;
class QWidget;

namespace QMWidgets {

// Places a menu that a button opens as desktop menus open: under or over
// the button, aligned to the button's side nearest the middle of its window
// (right-aligned under a button at the window's right edge), moved into the
// window where it fits there, and always inside the screen. A menu taller
// than the room under and over its button opens at its side instead, clear
// of the button and of the window's title bar.
class MenuPlacement
{
public:
    // Watches the menu: every time it shows, it is moved as described, with
    // its parent widget as the opener.
    static void besideOpener(QMenu* menu);

    // Where a menu shown at `menu` (its top-left and size as Qt chose them,
    // below or above the opener) goes: `opener`, `window` (its client area)
    // and `screen` (the screen's available area) in global coordinates. The
    // result is shorter than the menu only where no room holds it whole.
    static QRect placed(const QRect& menu, const QRect& opener, const QRect& window, const QRect& screen);
};

} // namespace QMWidgets
