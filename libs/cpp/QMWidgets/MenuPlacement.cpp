// Menus opened from buttons placed beside their button, inside window and screen.
#include "MenuPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace QMWidgets {

namespace {

// Moves the menu as it shows. Qt places a button's menu left-aligned under
// the button from the size the menu had before its style sheet was applied,
// so it ran past the window's right edge, and past the screen's where the
// window stood at the right; the menu's real size is known only now.
class PlacementGuard : public QObject
{
public:
    explicit PlacementGuard(QMenu* menu)
        : QObject(menu)
    {
        setObjectName(QStringLiteral("MenuPlacementGuard"));
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            place(static_cast<QMenu*>(watched));
        return false;
    }

private:
    static void place(QMenu* menu)
    {
        const QWidget* opener = menu->parentWidget();
        if (!opener || !opener->isVisible())
            return;
        const QWidget* window = opener->window();
        const QRect openerRect(opener->mapToGlobal(QPoint(0, 0)), opener->size());
        const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QScreen* screen = QGuiApplication::screenAt(openerRect.center());
        if (!screen)
            screen = opener->screen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        const QRect where = MenuPlacement::placed(menu->geometry(), openerRect, windowRect, available);
        // The menu's own rectangle, not its frame's as move() takes it: a
        // platform that gives popups a frame would shift them by it.
        if (where != menu->geometry())
            menu->setGeometry(where);
    }
};

} // namespace

void MenuPlacement::besideOpener(QMenu* menu)
{
    if (!menu || menu->findChild<QObject*>(QStringLiteral("MenuPlacementGuard"), Qt::FindDirectChildrenOnly))
        return;
    new PlacementGuard(menu);
}

QRect MenuPlacement::placed(const QRect& menu, const QRect& opener, const QRect& window, const QRect& screen)
{
    QRect where = menu;
    // The side of the button nearest the window's middle: the menu then
    // opens over the window rather than out of it.
    if (opener.center().x() > window.center().x())
        where.moveRight(opener.right());
    else
        where.moveLeft(opener.left());
    // A menu longer than the room beside the button is moved into the
    // window as far as needed; one wider than the window starts with it.
    if (where.right() > window.right())
        where.moveRight(window.right());
    if (where.left() < window.left())
        where.moveLeft(window.left());
    if (screen.isEmpty())
        return where;
    // The screen wins over the window: a window partly off the screen still
    // opens its menus where they can be seen whole.
    if (where.right() > screen.right())
        where.moveRight(screen.right());
    if (where.left() < screen.left())
        where.moveLeft(screen.left());
    if (where.bottom() > screen.bottom())
        where.moveBottom(screen.bottom());
    if (where.top() < screen.top())
        where.moveTop(screen.top());
    return where;
}

} // namespace QMWidgets
