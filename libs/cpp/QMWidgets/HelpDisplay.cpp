#include "HelpDisplay.h"

#include <QMViewer/PictureHeader.h>

#include <QPainter>

#include <cstdlib>

namespace QMWidgets {

HelpDisplay::HelpDisplay(QWidget* parent)
    : QFrame(parent)
{
}

QImage HelpDisplay::readSlide(const QString& filePath)
{
    return QMViewer::PictureHeader::read(filePath, maximumSlidePixels);
}

void HelpDisplay::setSlide(const QString& filePath)
{
    m_filePath = filePath;
    // Decoded once here, not on every paint.
    m_picture = QPixmap::fromImage(readSlide(filePath));
    m_scaled = QPixmap();
    update();
}

QString HelpDisplay::slide() const { return m_filePath; }

void HelpDisplay::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_filePath.isEmpty())
        return;

    QPainter painter(this);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.setPen(Qt::NoPen);
    painter.drawRect(0, 0, width(), height());

    // A file that could not be read leaves only the black fill.
    if (m_picture.isNull())
        return;
    // Drawn from twice the pixels it covers, so it stays sharp on dense
    // screens; scaled again only when the display's size changes.
    if (m_scaled.isNull() || m_scaledFor != size()) {
        m_scaled = m_picture.scaled(2 * width(), 2 * height(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_scaledFor = size();
    }
    const int w = m_scaled.width();
    const int h = m_scaled.height();
    const QRect target(std::abs(width() - w / 2) / 2, std::abs(height() - h / 2) / 2, w / 2, h / 2);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_scaled);
}

} // namespace QMWidgets
