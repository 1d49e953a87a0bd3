#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;

namespace QMWidgets {

// The borderless grid of fixed colours that a ColorWidget drops below itself.
// A button's colour lives only in its icon; a pick reads it back from there.
class ColorWidgetPopup : public QWidget
{
    Q_OBJECT
public:
    ColorWidgetPopup(QWidget* parent, Qt::WindowFlags flags);

    QPushButton* makeColorButton(const QColor& colour);
    bool isMouseInside() const { return m_mouseInside; }

signals:
    void colorChanged(const QColor& colour);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void slotColorChanged();

private:
    bool m_mouseInside = false;
};

} // namespace QMWidgets
