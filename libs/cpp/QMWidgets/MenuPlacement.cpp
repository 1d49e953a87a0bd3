// Menus opened from buttons placed beside their button, inside window and screen.
#include "MenuPlacement.h"

#include "WindowFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenu>

namespace QMWidgets {

namespace {

// Moves the menu as it shows. Qt places a button's menu left-aligned under
// the button from the size the menu had before its style sheet was applied,
// so it ran past the window's right edge, and past the screen's where the
// window stood at the right; the menu's real size is known only now. A menu
// taller than the room beside its button has its entries closed up, so that
// all of them show without scrolling; the next show starts afresh.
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
    void place(QMenu* menu)
    {
        const QWidget* opener = menu->parentWidget();
        if (!opener || !opener->isVisible())
            return;
        if (m_closedUp) {
            m_closedUp = false;
            menu->setStyleSheet(m_ownSheet);
            menu->adjustSize();
        }
        const QWidget* window = opener->window();
        const QRect openerRect(opener->mapToGlobal(QPoint(0, 0)), opener->size());
        const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
        // The room the window fitter gives windows: the screen less its panels.
        const QRect available = WindowFit::roomFor(window).available;
        QRect where = MenuPlacement::placed(menu->geometry(), openerRect, windowRect, available);
        if (where.height() < menu->height()) {
            m_closedUp = true;
            m_ownSheet = menu->styleSheet();
            menu->setStyleSheet(m_ownSheet
                                + QStringLiteral(" QMenu::item { padding-top: 0px; padding-bottom: 0px;"
                                                 " margin-top: 0px; margin-bottom: 0px; }"));
            menu->adjustSize();
            where = MenuPlacement::placed(QRect(menu->pos(), menu->sizeHint()), openerRect, windowRect, available);
        }
        // The menu's own rectangle, not its frame's as move() takes it: a
        // platform that gives popups a frame would shift them by it.
        if (where != menu->geometry())
            menu->setGeometry(where);
    }

    bool m_closedUp = false;
    QString m_ownSheet;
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

    // Under the button or over it, where Qt put it when that holds it;
    // never over the button itself, nor over the window's title bar (the
    // window's own top is its client area's).
    const int height = where.height();
    const int top = qMax(screen.top(), window.top());
    const int below = screen.bottom() - opener.bottom();
    const int above = opener.top() - top;
    const bool under = where.top() > opener.bottom() && where.bottom() <= screen.bottom();
    const bool over = where.bottom() < opener.top() && where.top() >= top;
    if (under || over)
        return where;
    if (height <= below) {
        where.moveTop(opener.bottom() + 1);
        return where;
    }
    if (height <= above) {
        where.moveBottom(opener.top() - 1);
        return where;
    }

    // Taller than the room under and over the button (a long menu on a
    // short screen): beside the button, level with it as far as the room
    // allows, between the window's top (its title bar stays clear) and the
    // screen's bottom. A menu taller than that comes back shorter, for the
    // caller to close up its entries.
    const int width = where.width();
    QRect beside;
    if (opener.right() + width <= screen.right())
        beside = QRect(opener.right() + 1, 0, width, height);
    else if (opener.left() - width >= screen.left())
        beside = QRect(opener.left() - width, 0, width, height);
    if (beside.isNull()) {
        // No room at either side: under or over the button, whichever is
        // larger, as long as that room is.
        if (below >= above)
            return QRect(where.left(), opener.bottom() + 1, width, qMax(1, below));
        return QRect(where.left(), top, width, qMax(1, above));
    }
    const int room = screen.bottom() - top + 1;
    beside.setHeight(qMin(height, room));
    beside.moveTop(qMax(top, qMin(opener.top(), screen.bottom() + 1 - beside.height())));
    return beside;
}

} // namespace QMWidgets
