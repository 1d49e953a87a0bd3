#pragma once

#include <QPushButton>

namespace QMWidgets {

// A push button that writes "Menu" in white across its lower half, under
// whatever picture the style sheet gives it.
class MenuButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MenuButton(const QString& text, QWidget* parent = nullptr);
    explicit MenuButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace QMWidgets
