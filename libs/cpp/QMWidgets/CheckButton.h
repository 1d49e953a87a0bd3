#pragma once

#include <QPushButton>

namespace QMWidgets {

// A checkable button that reports becoming checked and unchecked apart.
class CheckButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CheckButton(QWidget* parent = nullptr);

signals:
    void onClicked();
    void offClicked();

private slots:
    void slotClicked(bool checked);
};

} // namespace QMWidgets
