// The on-screen ruler: sizes dragged over a picture of the desktop, read in
// the screen's own pixels.
#include "ScreenMeasurer.h"

#include <QMWidgets/Styling.h>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace QMWidgets {

namespace {

QFont timesBold(int points)
{
    return QFont("Times", std::max(1, points), QFont::Bold, false);
}

} // namespace

ScreenMeasurer::ScreenMeasurer(QWidget* parent)
    : ScreenCropper(parent)
{
}

void ScreenMeasurer::grabScreen()
{
    m_selecting = false;
    m_grab = grabDesktop();
    emit done();
    repaint();
    setFocus(Qt::OtherFocusReason);
    setCursor(Qt::CrossCursor);
    setAppCursor(Qt::CrossCursor);
}

void ScreenMeasurer::slotClose()
{
    setAppCursor(Qt::ArrowCursor);
    showNormal();
    hide();
    emit doQuit();
}

void ScreenMeasurer::updateSaveLocation()
{
    // The ruler saves nothing, so it has no folder to choose.
}

// A ruler reads the distance between the two ends of the drag in the
// screen's own pixels, whichever corner it started from: at 200 % a drag over
// 150 logical pixels spans 300 of them. Counting both end pixels read one
// more than that, 301 where the user had measured 300.
QString ScreenMeasurer::sizeText() const
{
    const QPoint span = grabPixelAt(m_currentPosition) - grabPixelAt(m_pressPosition);
    const double k = m_measureScale;
    return QString("%1x%2").arg(int(std::trunc(std::abs(span.x() * k)))).arg(int(std::trunc(std::abs(span.y() * k))));
}

ScreenCropper::HintLayout ScreenMeasurer::hintLayout() const
{
    return ScreenCropper::hintLayout(3.5, 24);
}

QFont ScreenMeasurer::sizeFont() const
{
    const QRect r = m_selection.normalized();
    QFont font = timesBold(int(std::trunc(r.width() / 4.5)));
    if (QFontMetrics(font).height() > r.height())
        font = timesBold(int(std::trunc(r.height() / 1.5)));
    // A width-scaled font is too wide for a seven-character size, and the
    // clipped text would read as a different number ("51x12" for 251x121).
    // Glyph widths do not grow in step with the point size (hinting rounds
    // each face its own way), so one proportional step lands close and the
    // last points are taken off one at a time.
    const QString text = sizeText();
    int points = font.pointSize();
    int textWidth = QFontMetrics(font).horizontalAdvance(text);
    if (textWidth > r.width()) {
        points = std::max(1, int(std::trunc(double(points) * r.width() / textWidth)));
        font = timesBold(points);
        textWidth = QFontMetrics(font).horizontalAdvance(text);
    }
    while (textWidth > r.width() && points > 1) {
        font = timesBold(--points);
        textWidth = QFontMetrics(font).horizontalAdvance(text);
    }
    return font;
}

void ScreenMeasurer::mousePressEvent(QMouseEvent* event)
{
    m_selection.setTopLeft(event->pos());
    m_selection.setBottomRight(event->pos());
    m_pressPosition = pointerPosition(event);
    m_currentPosition = m_pressPosition;
    m_selecting = true;
    QWidget::mousePressEvent(event);
    repaint();
}

void ScreenMeasurer::mouseMoveEvent(QMouseEvent* event)
{
    if (m_selecting) {
        m_selection.setBottomRight(event->pos());
        m_currentPosition = pointerPosition(event);
        repaint();
    }
    QWidget::mouseMoveEvent(event);
}

void ScreenMeasurer::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // No repaint: the last measurement stays on screen until the next drag.
    m_selecting = false;
}

void ScreenMeasurer::enterEvent(QEvent* event)
{
    setAppCursor(Qt::CrossCursor);
    ScreenCropper::enterEvent(event);
}

void ScreenMeasurer::leaveEvent(QEvent* event)
{
    setAppCursor(Qt::ArrowCursor);
    ScreenCropper::leaveEvent(event);
}

void ScreenMeasurer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
}

void ScreenMeasurer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int W = width();
    const int H = height();

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(71, 71, 71));
    painter.drawRect(QRect(QPoint(0, 0), QPoint(W, H)));
    // Centred at its logical size: a grab at 200 % has twice the frame's
    // pixels, and placing it by those drew its top left quarter only.
    const QSizeF shown = logicalSize(m_displayCopy);
    painter.drawPixmap(QPointF(std::trunc((W - shown.width()) / 2), std::trunc((H - shown.height()) / 2)), m_displayCopy);

    const QPen linePen(QColor(210, 210, 210), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QColor selectionBrush(10, 10, 80, 100);
    if (m_selecting) {
        const QRect r = m_selection.normalized();
        painter.setPen(linePen);
        painter.setBrush(selectionBrush);
        painter.drawRect(r);
        painter.setRenderHint(QPainter::Antialiasing, true);

        const QFont font = sizeFont();
        const QString text = sizeText();
        if (QFontMetrics(font).height() <= 8) {
            const QFont labelFont = timesBold(13);
            const QFontMetrics metrics(labelFont);
            const int tw = metrics.horizontalAdvance(text);
            const int th = metrics.height();
            painter.setPen(Qt::NoPen);
            painter.setBrush(selectionBrush);
            painter.drawRect(QRect(QPoint(r.left() - 2, r.top() - th - 3), QPoint(r.left() + tw + 1, r.top())));
            painter.setPen(linePen);
            painter.setFont(labelFont);
            painter.drawText(QPoint(r.left(), r.top() - 3), text);
        } else {
            painter.setPen(linePen);
            painter.setFont(font);
            painter.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, text);
        }
        return;
    }

    paintHint(painter, hintLayout());
}

} // namespace QMWidgets
