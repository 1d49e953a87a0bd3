/*
 * Keeps checking exclusive without a QButtonGroup: addButton sends each button's click to one
 * slot, which learns from sender() which button it was.
 */
#include "RadioBox.h"

#include <QAbstractButton>

namespace QMWidgets {

RadioBox::RadioBox(QBoxLayout::Direction direction, QWidget* parent)
    : QWidget(parent)
{
    QPalette green = palette();
    green.setBrush(QPalette::All, backgroundRole(), QBrush(Qt::green, Qt::SolidPattern));
    setPalette(green);
    boxLayout = new QBoxLayout(direction, this);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
}

void RadioBox::addButton(QAbstractButton* button)
{
    button->setCheckable(true);
    boxLayout->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, &RadioBox::slotButtonClicked);
}

void RadioBox::slotButtonClicked()
{
    auto* clicked = qobject_cast<QAbstractButton*>(sender());
    // sender() is null when the slot is called directly; the checks then stay as they are.
    if (!clicked)
        return;
    const QList<QAbstractButton*> buttons = findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons)
        button->setChecked(false);
    // Must follow the loop, which unchecks the clicked button too. Clicking the already checked
    // button therefore leaves it checked.
    clicked->setChecked(true);
}

} // namespace QMWidgets
