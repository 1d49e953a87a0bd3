#pragma once

// What a user reads and presses, as the layouts placed it: checks shared by
// the tests of pages fitted to small or scaled screens.

#include <QAbstractScrollArea>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

#include <functional>

inline QString describeWidget(const QWidget* w)
{
    const QRect r = w->geometry();
    return QString("%1 \"%2\" %3,%4 %5x%6")
        .arg(w->metaObject()->className(), w->objectName())
        .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The visible children of each laid-out widget apart from one another and
// inside their parent, no label smaller than its text and no button caption
// larger than its button. A scroll area's page is checked as a page of its
// own: it may be larger than the viewport it scrolls in. Widgets for which
// `drawsItsOwn` holds place their insides themselves and are not entered.
inline void checkLaidOut(QWidget* parent, QStringList& faults,
                         const std::function<bool(const QWidget*)>& drawsItsOwn = {})
{
    QList<QWidget*> shown;
    for (QWidget* child : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !child->isWindow())
            shown << child;
    for (int i = 0; i < shown.size(); ++i) {
        QWidget* child = shown.at(i);
        if (!parent->rect().contains(child->geometry()))
            faults << describeWidget(child) + " outside " + describeWidget(parent);
        for (int j = i + 1; j < shown.size(); ++j)
            if (child->geometry().intersects(shown.at(j)->geometry()))
                faults << describeWidget(child) + " overlaps " + describeWidget(shown.at(j));
        if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty()) {
            const QSize needed = label->minimumSizeHint();
            if (label->width() < needed.width() || label->height() < needed.height())
                faults << describeWidget(label)
                              + QString(" clips its text, which needs %1x%2").arg(needed.width()).arg(needed.height());
        }
        if (auto* button = qobject_cast<QPushButton*>(child); button && !button->text().isEmpty()) {
            // The caption's width, and the height of its ink: a "+" in a
            // 32 pixel font stands whole in a 32 pixel button.
            const QSize text(button->fontMetrics().size(0, button->text()).width(),
                             button->fontMetrics().tightBoundingRect(button->text()).height());
            if (text.width() > button->width() || text.height() > button->height())
                faults << describeWidget(button) + QString(" clips its caption, %1x%2").arg(text.width()).arg(text.height());
        }
        if (drawsItsOwn && drawsItsOwn(child))
            continue;
        if (auto* area = qobject_cast<QScrollArea*>(child)) {
            if (QWidget* page = area->widget()) {
                const QSize least = page->minimumSizeHint().expandedTo(page->minimumSize());
                if (page->width() < least.width() || page->height() < least.height())
                    faults << describeWidget(page)
                                  + QString(" smaller than its content, %1x%2").arg(least.width()).arg(least.height());
                checkLaidOut(page, faults, drawsItsOwn);
            }
            continue;
        }
        if (child->layout())
            checkLaidOut(child, faults, drawsItsOwn);
    }
}
