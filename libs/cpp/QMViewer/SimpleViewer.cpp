#include "SimpleViewer.h"

#include <QPainter>
#include <QPixmap>

namespace QMViewer {

SimpleViewer::SimpleViewer(QWidget* parent)
    : QWidget(parent)
{
}

void SimpleViewer::slotSetItem(QString str)
{
    itemPath = str;
}

void SimpleViewer::paintEvent(QPaintEvent*)
{
    const QPixmap picture(itemPath);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
    painter.drawRect(rect());
    if (!picture.isNull()) {
        // Scaled at the screen's density and drawn into the logical size.
        const qreal ratio = devicePixelRatioF();
        QPixmap stretched = picture.scaled(qRound(width() * ratio), qRound(height() * ratio),
                                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        stretched.setDevicePixelRatio(ratio);
        painter.drawPixmap(0, 0, stretched);
    }
    painter.end();
}

void SimpleViewer::resizeEvent(QResizeEvent* event)
{
    repaint();
    QWidget::resizeEvent(event);
}

} // namespace QMViewer
