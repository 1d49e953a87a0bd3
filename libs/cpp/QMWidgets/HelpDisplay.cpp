#include "HelpDisplay.h"

#include <QPainter>
#include <QPixmap>

#include <cstdlib>

namespace QMWidgets {

HelpDisplay::HelpDisplay(QWidget* parent)
    : QFrame(parent)
{
}

void HelpDisplay::setSlide(const QString& filePath)
{
    m_filePath = filePath;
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

    // Loaded on every paint; a missing file leaves only the black fill.
    const QPixmap picture(m_filePath);
    if (picture.isNull())
        return;
    // Drawn from twice the pixels it covers, so it stays sharp on dense screens.
    const QPixmap scaled = picture.scaled(2 * width(), 2 * height(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation);
    const int w = scaled.width();
    const int h = scaled.height();
    const QRect target(std::abs(width() - w / 2) / 2, std::abs(height() - h / 2) / 2, w / 2, h / 2);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, scaled);
}

} // namespace QMWidgets
