/*
 * Paints a colour swatch and keeps its colour, its screen reader text and its popup in step. Mouse
 * and keyboard both open the popup through togglePopup(), and a pick comes back through
 * slotColorChanged().
 */
#include "ColorWidget.h"

#include "ColorWidgetPopup.h"

#include <QKeyEvent>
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
    // Reached with Tab like any other control, and named for a screen
    // reader, which reads the colour from the description.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Colour"));
    m_popup = new ColorWidgetPopup(this, Qt::ToolTip);
    m_popup->hide();
    m_popup->setWindowOpacity(1.0);
    // These signatures are matched as text at run time: after a rename on either side the code
    // still compiles, but picks no longer arrive.
    connect(m_popup, SIGNAL(colorChanged(const QColor&)), this, SLOT(slotColorChanged(const QColor&)));
    describeColour();
}

void ColorWidget::setColor(const QColor& colour)
{
    m_colour = colour;
    describeColour();
    repaint();
}

void ColorWidget::setPopupOpacity(float opacity)
{
    m_popup->setWindowOpacity(opacity);
}

void ColorWidget::slotColorChanged(const QColor& colour)
{
    m_colour = colour;
    describeColour();
    repaint();
    // Emitted last, so a listener that calls color() gets the new colour.
    emit colorChanged(colour);
}

void ColorWidget::describeColour()
{
    // name() gives the form #rrggbb, without alpha: the initial green reads #00ff00.
    setAccessibleDescription(m_colour.name());
}

// Places the popup's top left corner at the swatch's bottom left, worked out anew each time
// because the window may have moved. A swatch 20 high at (100, 200) on the screen puts it at (100,
// 220).
void ColorWidget::togglePopup()
{
    m_popup->move(mapToGlobal(QPoint(0, 0)) + QPoint(0, height()));
    if (!m_popup->isVisible())
        m_popup->focusColour(m_colour);
    m_popup->setVisible(!m_popup->isVisible());
}

void ColorWidget::mousePressEvent(QMouseEvent* event)
{
    togglePopup();
    QWidget::mousePressEvent(event);
}

void ColorWidget::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // Keys only open the popup, whereas a mouse press also closes it. The event is accepted
        // either way, so that Return does not go on to a dialog's default button.
        if (!m_popup->isVisible())
            togglePopup();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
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
    painter.save();
    // In a 30 x 20 swatch the arrow starts at (20, 12) and its tip is at (24, 16). restore()
    // undoes the shift before the focus rings are drawn.
    painter.translate(width() - 10, height() - 8);
    const QPolygon mark({QPoint(0, 0), QPoint(8, 0), QPoint(4, 4)});
    painter.drawPolygon(mark, Qt::OddEvenFill);
    painter.restore();

    // Where the keyboard is: a black and a white ring, one of which stands
    // out on any colour.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(Qt::black);
        // An outline reaches one pixel beyond its rectangle's width and height, hence the -1; the
        // white ring lies one pixel further in.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

} // namespace QMWidgets
