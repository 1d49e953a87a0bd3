#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace QMWidgets {

// A clickable tile: a picture stretched to the widget less a margin on each
// side, brightened while the mouse is over it, with a caption across the
// top. Meant for small tiles: every paint rescales the picture.
class AdvancedLabel : public QWidget
{
    Q_OBJECT
public:
    explicit AdvancedLabel(QWidget* parent = nullptr);

    // Each setter repaints at once.
    void setText(const QString& text);
    void setPixmap(const QPixmap& pixmap);
    void setImageMargin(int margin);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text;
    QPixmap pixmap;
    int imageMargin = 0;
    bool hovered = false;
};

} // namespace QMWidgets
