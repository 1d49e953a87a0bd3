#pragma once

#include <QLabel>

class QPushButton;
class QTimer;

namespace QMWidgets {

// A full-screen window on top of all others that holds the keyboard and the
// mouse. It locks again every 10 ms for as long as it exists; the unlock
// button (shown on request) only reports unlocked(), and the host ends the
// lock by destroying the locker.
class ScreenLocker : public QLabel
{
    Q_OBJECT
public:
    explicit ScreenLocker(QWidget* parent = nullptr);

    void showUnlockButton();

signals:
    void unlocked();

public slots:
    void slotLock();
    void slotTest();
    void slotCheck();

private slots:
    void slotFocusChanged(QWidget* old, QWidget* now);
    void slotReleaseInputDevices();

protected:
    bool event(QEvent* event) override;

private:
    QPushButton* unlockButton;
    QTimer* checkTimer;
};

} // namespace QMWidgets
