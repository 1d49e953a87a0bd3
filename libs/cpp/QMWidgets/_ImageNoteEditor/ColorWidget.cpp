#include "ColorWidget.h"

#include "ColorWidgetPopup.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRadialGradient>

namespace QMWidgets {

ColorWidget::ColorWidget(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_MouseTracking);
    setMinimumWidth(10);
    setMinimumHeight(10);
    m_popup = new ColorWidgetPopup(this, Qt::ToolTip);
    m_popup->hide();
    m_popup->setWindowOpacity(1.0);
    connect(m_popup, SIGNAL(colorChanged(const QColor&)), this, SLOT(slotColorChanged(const QColor&)));
}

void ColorWidget::setColor(const QColor& colour)
{
    m_colour = colour;
    repaint();
}

void ColorWidget::setPopupOpacity(float opacity)
{
    m_popup->setWindowOpacity(opacity);
}

void ColorWidget::slotColorChanged(const QColor& colour)
{
    m_colour = colour;
    repaint();
    emit colorChanged(colour);
}

void ColorWidget::mousePressEvent(QMouseEvent* event)
{
    m_popup->move(mapToGlobal(QPoint(0, 0)) + QPoint(0, height()));
    m_popup->setVisible(!m_popup->isVisible());
    QWidget::mousePressEvent(event);
}

void ColorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setBrush(QBrush(m_colour));
    painter.drawRect(rect());

    QRadialGradient shade(QPointF(5, 5), width() / 2, QPointF(5, 5));
    shade.setColorAt(0.0, Qt::white);
    shade.setColorAt(1.0, Qt::gray);
    painter.setOpacity(0.5);
    painter.setBrush(shade);
    painter.drawRect(rect());

    painter.setOpacity(1.0);
    painter.setBrush(QBrush(Qt::white));
    painter.translate(width() - 10, height() - 8);
    const QPolygon mark({QPoint(0, 0), QPoint(8, 0), QPoint(4, 4)});
    painter.drawPolygon(mark, Qt::OddEvenFill);
}

} // namespace QMWidgets
