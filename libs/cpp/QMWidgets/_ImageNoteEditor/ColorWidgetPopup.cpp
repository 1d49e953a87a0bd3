#include "ColorWidgetPopup.h"

#include "ColorWidgetPalette.h"

#include <QGridLayout>
#include <QIcon>
#include <QImage>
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
    connect(button, SIGNAL(clicked()), this, SLOT(slotColorChanged()));
    return button;
}

void ColorWidgetPopup::slotColorChanged()
{
    if (auto* button = qobject_cast<QPushButton*>(sender())) {
        const QImage face = button->icon().pixmap(20, 20, QIcon::Normal, QIcon::Off).toImage();
        if (!face.isNull()) {
            QColor colour = face.pixelColor(0, 0);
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
    m_mouseInside = false;
    hide();
    QWidget::leaveEvent(event);
}

} // namespace QMWidgets
