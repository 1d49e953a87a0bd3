/*
 * Renders a widget into an off-screen image and sorts its pixels into dark and white by grey
 * level, so tests can check what was painted.
 */
#pragma once

// Pixel checks for the chord drawings.

#include <QImage>
#include <QRect>
#include <QWidget>

inline QImage renderWidget(QWidget& widget, const QSize& size)
{
    widget.resize(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    widget.render(&image);
    return image;
}

inline bool isDark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 110;
}

inline bool isWhite(const QImage& image, int x, int y)
{
    // Brightness alone would accept pale tints: (255, 255, 200) has grey 246, but its saturation
    // of 55 rules it out.
    return qGray(image.pixel(x, y)) > 215 && QColor(image.pixel(x, y)).saturation() < 20;
}

inline bool hasDarkPixel(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isDark(image, x, y))
                return true;
        }
    }
    return false;
}
