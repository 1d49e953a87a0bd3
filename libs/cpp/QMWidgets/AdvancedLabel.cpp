#include "AdvancedLabel.h"

#include <graphics/ImageProcess.h>

#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace QMWidgets {

namespace {
// How much brighter the picture turns under the mouse, per colour value.
constexpr int hoverBrightness = 30;
} // namespace

AdvancedLabel::AdvancedLabel(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(16, 16);
}

void AdvancedLabel::setText(const QString& value)
{
    text = value;
    repaint();
}

void AdvancedLabel::setPixmap(const QPixmap& value)
{
    pixmap = value;
    repaint();
}

void AdvancedLabel::setImageMargin(int margin)
{
    imageMargin = margin;
    repaint();
}

void AdvancedLabel::mousePressEvent(QMouseEvent* event)
{
    emit clicked();
    QWidget::mousePressEvent(event);
}

void AdvancedLabel::enterEvent(QEvent* event)
{
    hovered = true;
    setCursor(Qt::PointingHandCursor);
    QWidget::enterEvent(event);
    repaint();
}

void AdvancedLabel::leaveEvent(QEvent* event)
{
    hovered = false;
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
    repaint();
}

void AdvancedLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRect textRect(0, 0, width(), height());
    const QSize target(width() - 2 * imageMargin, height() - 2 * imageMargin);
    if (!pixmap.isNull() && !target.isEmpty()) {
        QImage image = pixmap.toImage().scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (hovered) {
            // The buffer takes 32-bit words as they are; a scaled picture
            // with transparency holds premultiplied words, whose colours
            // would come out darker than the picture instead of brighter.
            // Straight colours (and palette and 1-bit pictures, which the
            // buffer reads the same way) brighten as they look.
            MGraphX::ImageProcess buffer(image.convertToFormat(QImage::Format_ARGB32));
            buffer.addBrightness(hoverBrightness);
            image = buffer.toImage();
        }
        painter.drawImage(QPointF(imageMargin, imageMargin), image);
    }
    if (!text.isEmpty()) {
        painter.setFont(QFont("Courier", 8, QFont::Bold));
        painter.drawText(textRect, Qt::AlignHCenter | Qt::TextWordWrap, text);
    }
    painter.end();
    QWidget::paintEvent(event);
}

} // namespace QMWidgets
