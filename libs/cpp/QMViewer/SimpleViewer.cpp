#include "SimpleViewer.h"

#include "ScaledPicture.h"

#include <QImage>
#include <QPainter>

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
    // Read at the size painted, covering it, header checked first: a file
    // announcing a giant picture, or a named pipe, paints grey rather than
    // taking the memory or the window.
    const qreal ratio = devicePixelRatioF();
    const QSize shown(qRound(width() * ratio), qRound(height() * ratio));
    const QImage picture = itemPath.isEmpty()
        ? QImage()
        : ScaledPicture::read(itemPath, shown, Qt::KeepAspectRatioByExpanding).image();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
    painter.drawRect(rect());
    if (!picture.isNull()) {
        // Scaled at the screen's density and drawn into the logical size.
        QImage stretched = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        stretched.setDevicePixelRatio(ratio);
        painter.drawImage(0, 0, stretched);
    }
    painter.end();
}

void SimpleViewer::resizeEvent(QResizeEvent* event)
{
    repaint();
    QWidget::resizeEvent(event);
}

} // namespace QMViewer
