#include "ChordsTabBar.h"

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

} // namespace QMMusic
