#pragma once

#include <QWidget>

namespace QMWidgets {

// The drop-down window of an UltraRadioBox. It hides itself when its window
// loses activation, for example when the user clicks elsewhere.
class UltraRadioBoxPopup : public QWidget
{
    Q_OBJECT
public:
    UltraRadioBoxPopup(QWidget* parent, Qt::WindowFlags flags);

    bool isHovered() const;

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovered = false;
};

} // namespace QMWidgets
