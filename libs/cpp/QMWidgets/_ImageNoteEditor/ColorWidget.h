#pragma once

#include <QColor>
#include <QWidget>

namespace QMWidgets {

class ColorWidgetPopup;

// A small colour swatch; a press drops a grid of fixed colours below it, and
// a pick there becomes the swatch's colour and is announced. It takes the
// keyboard focus and opens from the keyboard as a drop-down does.
class ColorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ColorWidget(QWidget* parent = nullptr);

    // Silent: for a host setting its initial colour.
    void setColor(const QColor& colour);
    QColor color() const { return m_colour; }
    void setPopupOpacity(float opacity);

signals:
    void colorChanged(const QColor& colour);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotColorChanged(const QColor& colour);

private:
    void togglePopup();
    void describeColour();

    ColorWidgetPopup* m_popup = nullptr;
    QColor m_colour = Qt::green;
};

} // namespace QMWidgets
