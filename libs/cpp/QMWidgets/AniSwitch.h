#pragma once

#include <QWidget>

class QPushButton;
class QStateMachine;

namespace QMWidgets {

class CheckButton;

// An on/off switch whose handler slides over one half of a bar, with an
// optional check button in front that shows the state. Built by init() at
// the size the host gave the widget.
class AniSwitch : public QWidget
{
    Q_OBJECT
public:
    explicit AniSwitch(QWidget* parent = nullptr);

    void init(bool withIcon, bool on);
    bool isOn() const;

signals:
    void toggled(bool on);

public slots:
    void setOn(bool on);

private slots:
    void slotSetOn();
    void slotSetOff();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CheckButton* icon = nullptr;
    QStateMachine* machine = nullptr;
    QPushButton* handler = nullptr;
    QWidget* area = nullptr;
    bool initialized = false;
};

} // namespace QMWidgets
