/*
 * Lays out one small button per palette entry in a popup and hands the picked colour back through
 * colorChanged. The popup is the event filter of its buttons, so keys and focus changes reach
 * eventFilter before the button itself. A mouse click, Space or Enter ends in the button's clicked
 * signal, from which slotColorChanged emits the colour and hides the grid. A button's accessible
 * name is also the key by which focusColour finds it, so changing its format would break that
 * search.
 */
#include "ColorWidgetPopup.h"

#include "ColorWidgetPalette.h"

#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace QMWidgets {

ColorWidgetPopup::ColorWidgetPopup(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // Whatever the caller asked for, the grid must close on an outside click.
    setWindowFlags(Qt::Popup);
    setObjectName("ColorWidgetPopup");
    setMinimumSize(30, 15);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(2);
    for (int row = 0; row < ColorWidgetPalette::Rows; ++row)
        for (int column = 0; column < ColorWidgetPalette::Columns; ++column)
            grid->addWidget(makeColorButton(ColorWidgetPalette::color(row, column)), row, column);
    setLayout(grid);
}

QPushButton* ColorWidgetPopup::makeColorButton(const QColor& colour)
{
    QPixmap face(20, 20);
    face.fill(colour);
    auto* button = new QPushButton;
    button->setFixedSize(20, 20);
    button->setIcon(QIcon(face));
    button->setFlat(true);
    // A face of colour alone says nothing to a screen reader.
    button->setAccessibleName(colour.name());
    button->installEventFilter(this);
    connect(button, SIGNAL(clicked()), this, SLOT(slotColorChanged()));
    return button;
}

void ColorWidgetPopup::focusColour(const QColor& colour)
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!grid)
        return;
    QWidget* first = nullptr;
    for (int i = 0; i < grid->count(); ++i) {
        QWidget* button = grid->itemAt(i)->widget();
        if (!button)
            continue;
        if (!first)
            first = button;
        // Both names have the form "#rrggbb", so alpha plays no part: a half-transparent red still
        // finds the button named "#ff0000".
        if (button->accessibleName() == colour.name()) {
            button->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    if (first)
        first->setFocus(Qt::PopupFocusReason);
}

void ColorWidgetPopup::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The colour the keyboard is on, ringed in the spacing around it in
    // black and white, one of which stands out next to any colour.
    QWidget* focused = focusWidget();
    // focusWidget() also returns a child that merely had the focus last; hasFocus() keeps the ring
    // away while the focus is elsewhere.
    if (!focused || !isAncestorOf(focused) || !focused->hasFocus())
        return;
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    // The two rings fill the grid spacing of 2 exactly. For a button at x = 5, 20 wide, black
    // falls on 3 and 26 and white on 4 and 25, next to the button's own 5 to 24.
    painter.drawRect(focused->geometry().adjusted(-2, -2, 1, 1));
    painter.setPen(Qt::white);
    painter.drawRect(focused->geometry().adjusted(-1, -1, 0, 0));
}

bool ColorWidgetPopup::eventFilter(QObject* watched, QEvent* event)
{
    // The ring is painted by the popup, outside the button, so the button's own repaint on a focus
    // change would not move it.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* button = qobject_cast<QPushButton*>(watched);
    const int index = grid && button ? grid->indexOf(button) : -1;
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
        --column;
        break;
    case Qt::Key_Right:
        ++column;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A push button outside a dialog does not click on Enter.
        button->click();
        return true;
    case Qt::Key_Escape:
        m_mouseInside = false;
        hide();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // The arrows stop at the grid's edges.
    row = qBound(0, row, grid->rowCount() - 1);
    column = qBound(0, column, grid->columnCount() - 1);
    if (QLayoutItem* item = grid->itemAtPosition(row, column))
        if (QWidget* next = item->widget())
            next->setFocus(Qt::TabFocusReason);
    // An arrow is consumed even at an edge; passed on, it could make the button move the focus by
    // its own rules.
    return true;
}

void ColorWidgetPopup::slotColorChanged()
{
    if (auto* button = qobject_cast<QPushButton*>(sender())) {
        const QImage face = button->icon().pixmap(20, 20, QIcon::Normal, QIcon::Off).toImage();
        if (!face.isNull()) {
            QColor colour = face.pixelColor(0, 0);
            // Listeners get an opaque colour, whatever alpha the palette entry had.
            colour.setAlpha(255);
            emit colorChanged(colour);
        }
    }
    m_mouseInside = false;
    hide();
}

void ColorWidgetPopup::enterEvent(QEvent* event)
{
    m_mouseInside = true;
    QWidget::enterEvent(event);
}

void ColorWidgetPopup::leaveEvent(QEvent* event)
{
    // Cleared before hide(), so code that runs while the popup hides already reads isMouseInside()
    // as false.
    m_mouseInside = false;
    hide();
    QWidget::leaveEvent(event);
}

} // namespace QMWidgets
