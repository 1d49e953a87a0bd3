#pragma once

#include <QBoxLayout>
#include <QWidget>

class QAbstractButton;

namespace QMWidgets {

// A row or column of checkable buttons of which exactly the last clicked
// one is checked. The green background shows only where a host switches on
// automatic filling.
class RadioBox : public QWidget
{
    Q_OBJECT
public:
    explicit RadioBox(QBoxLayout::Direction direction, QWidget* parent = nullptr);

    void addButton(QAbstractButton* button);

private slots:
    // Unchecks every button inside the box, then checks the clicked one;
    // buttons outside the box are left alone.
    void slotButtonClicked();

private:
    QBoxLayout* boxLayout;
};

} // namespace QMWidgets
