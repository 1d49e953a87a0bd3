#include "Label.h"

#include "App.h"

#include <QPainter>

namespace QMWidgets {

Label::Label(QWidget* parent)
    : QLabel(parent, Qt::WindowFlags())
{
}

Label::~Label() = default;

void Label::setFillMode(int mode) { fillMode = mode; }

void Label::setPixmap(const QPixmap& picture)
{
    pixmap = picture;
    update();
}

void Label::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);

    // Scaling a null picture gives a null picture that draws nothing; the
    // early return only spares the warning QPixmap::scaled prints for it.
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    // The picture is scaled to device pixels and drawn into a logical
    // rectangle, so the painter maps it back one to one. Rescaled on every
    // paint: the label holds a few side pictures that repaint on resize.
    const double ratio = App::devicePixelRatio();
    const QSize target(int(width() * ratio), int(height() * ratio));
    if (fillMode == 0) {
        const QPixmap scaled = pixmap.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const int x = int((width() - scaled.width() / ratio) * 0.5);
        const int y = int((height() - scaled.height() / ratio) * 0.5);
        painter.drawPixmap(QRect(x, y, int(scaled.width() / ratio), int(scaled.height() / ratio)), scaled, QRect());
    } else {
        const QPixmap scaled = pixmap.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawPixmap(QRect(0, 0, int(scaled.width() / ratio), int(scaled.height() / ratio)), scaled, QRect());
    }
    painter.end();
}

} // namespace QMWidgets
