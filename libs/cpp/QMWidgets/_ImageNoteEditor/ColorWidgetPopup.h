#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;

namespace QMWidgets {

// The borderless grid of fixed colours that a ColorWidget drops below itself.
// A button's colour lives only in its icon; a pick reads it back from there.
// The arrow keys move between the colours, Enter or Space picks one and
// Escape closes the grid; each colour is named for a screen reader.
class ColorWidgetPopup : public QWidget
{
    Q_OBJECT
public:
    ColorWidgetPopup(QWidget* parent, Qt::WindowFlags flags);

    QPushButton* makeColorButton(const QColor& colour);
    bool isMouseInside() const { return m_mouseInside; }
    // The colour the keyboard starts from when the grid opens: the given
    // one where the grid has it, else the first.
    void focusColour(const QColor& colour);

signals:
    void colorChanged(const QColor& colour);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void slotColorChanged();

private:
    bool m_mouseInside = false;
};

} // namespace QMWidgets
