#pragma once

#include <QLabel>

namespace QMWidgets {

// The dimming overlay laid over the main window while another window of the
// application has the focus. Its look comes from the style sheet rule for
// "MainWidgetBlender".
class BlenderWidget : public QLabel
{
    Q_OBJECT
public:
    explicit BlenderWidget(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace QMWidgets
