// The transposer's tab bar: chord tabs that report the user's choice of one.
#include "ChordsTabBar.h"

#include <QKeyEvent>
#include <QLayout>
#include <QStyleOptionTab>
#include <QToolButton>

namespace QMMusic {

ChordsTabBar::ChordsTabBar(QWidget* parent)
    : QTabBar(parent)
{
}

void ChordsTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The press has already made the tab current; the release ends a drag
    // of a movable tab, which the base bar must see.
    QTabBar::mouseReleaseEvent(event);
    emit tabClicked();
}

void ChordsTabBar::keyPressEvent(QKeyEvent* event)
{
    // Left and Right make another tab current; its chord is chosen as a
    // click would choose it, or the page would go on showing the old one
    // under a highlighted tab that says otherwise.
    const int before = currentIndex();
    QTabBar::keyPressEvent(event);
    if (currentIndex() != before)
        emit tabClicked();
}

void ChordsTabBar::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    emit countChanged(count());
}

void ChordsTabBar::tabRemoved(int index)
{
    QTabBar::tabRemoved(index);
    emit countChanged(count());
}

int ChordsTabBar::tabRowHeight() const
{
    // Measured the way the base bar measures a tab without icon, for a
    // chord's two lines of text.
    QStyleOptionTab option;
    option.initFrom(this);
    option.shape = shape();
    option.position = QStyleOptionTab::OnlyOneTab;
    option.state |= QStyle::State_Selected;
    option.text = QStringLiteral("C #\nmaj7");
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
    const QFontMetrics metrics = fontMetrics();
    const QSize contents(metrics.size(Qt::TextShowMnemonic, option.text).width() + hframe,
                         metrics.height() + vframe);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, contents, this).height();
}

QSize ChordsTabBar::sizeHint() const
{
    QSize hint = QTabBar::sizeHint();
    if (count() == 0)
        hint.setHeight(tabRowHeight());
    return hint;
}

QSize ChordsTabBar::minimumSizeHint() const
{
    QSize hint = QTabBar::minimumSizeHint();
    // Room for the scroll buttons is needed only by tabs that do not fit;
    // a bar widened for them would show a short strip centred in it.
    hint.setWidth(qMin(hint.width(), QTabBar::sizeHint().width()));
    if (count() == 0)
        hint.setHeight(tabRowHeight());
    return hint;
}

void ChordsTabBar::scrollToLastTab()
{
    // The row widens the bar for a new tab only when its layout next runs,
    // and the bar, resized, scrolls back to the current tab; so the layout
    // runs first.
    if (parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->activate();
    // The base bar only ever scrolls to show the current tab, or a step at a
    // time through its scroll buttons; stepping to the end shows the last.
    QToolButton* right = nullptr;
    for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (button->arrowType() == Qt::RightArrow)
            right = button;
    if (!right)
        return;
    for (int steps = count(); steps > 0 && right->isVisible() && right->isEnabled(); --steps)
        right->click();
}

void ChordsTabBar::changeTabs(const std::function<void()>& change)
{
    // A shown bar lays out every tab again after each single change, which
    // makes a long strip cost the square of its length; a hidden one waits
    // until it is shown.
    if (!isVisible()) {
        change();
        return;
    }
    const bool hadFocus = hasFocus();
    hide();
    change();
    show();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

} // namespace QMMusic
