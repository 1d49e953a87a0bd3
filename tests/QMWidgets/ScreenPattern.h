#pragma once

// A full-screen window painted with a pattern in which every pixel differs
// from its neighbours, so a cut-out can be compared pixel by pixel with the
// place it was taken from. On the headless platform a screen grab is empty
// unless a window covers the screen.

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

inline QImage screenPatternImage(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 255, y & 255, ((x >> 8) << 4) | (y >> 8)));
    return image;
}

class ScreenPatternWindow : public QWidget
{
public:
    ScreenPatternWindow()
        : m_image(screenPatternImage(QGuiApplication::primaryScreen()->geometry().size()))
    {
        setWindowFlag(Qt::FramelessWindowHint);
    }
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

#include <QApplication>
#include <QMouseEvent>

// A pointer move with the left button held, delivered straight to the widget
// (the test pointer itself cannot move on the headless platform).
inline void dragMoveTo(QWidget* widget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
