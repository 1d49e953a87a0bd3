/*
 * Lets the style draw the button first, then paints the translated caption over it.
 */
#include "MenuButton.h"

#include <QPainter>

namespace QMWidgets {

MenuButton::MenuButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
}

MenuButton::MenuButton(QWidget* parent)
    : QPushButton(parent)
{
}

void MenuButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::white);
    const int h = height();
    // At height 41, h / 2 is 20, so the text is centred in rows 20 to 39.
    painter.drawText(QRect(0, h / 2, width(), h / 2), Qt::AlignCenter, tr("Menu"));
}

} // namespace QMWidgets
