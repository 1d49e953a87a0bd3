#pragma once

// What a screen reader finds in a window: every button and tool the user can
// reach there, and the ones it could only call "button".

#include <QAbstractButton>
#include <QAccessible>
#include <QStringList>
#include <QWidget>

// The visible buttons and tool buttons of the window (its own included)
// whose accessible name is empty, each as "class 'object name' in parent
// chain" so that a failure says which.
inline QStringList unnamedButtons(QWidget* window)
{
    QStringList unnamed;
    QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    if (auto* itself = qobject_cast<QAbstractButton*>(window))
        buttons.prepend(itself);
    for (QAbstractButton* button : buttons) {
        if (!button->isVisible())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        if (accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty())
            continue;
        QString where = QString("%1 '%2'").arg(button->metaObject()->className(), button->objectName());
        for (QWidget* parent = button->parentWidget(); parent; parent = parent->parentWidget())
            where += QString(" in %1 '%2'").arg(parent->metaObject()->className(), parent->objectName());
        unnamed << where;
    }
    return unnamed;
}

// How many buttons the walk looked at, so that a test can tell it found some.
inline int visibleButtons(QWidget* window)
{
    int count = 0;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        count += button->isVisible() ? 1 : 0;
    return count;
}
