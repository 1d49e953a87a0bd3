/*
 * Starts a repeating timer on construction, so the lock sets in once the event loop runs, even if
 * the host never calls slotLock.
 */
#include "ScreenLocker.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace QMWidgets {

ScreenLocker::ScreenLocker(QWidget* parent)
    : QLabel(parent)
    , unlockButton(new QPushButton("Unlock"))
    , checkTimer(new QTimer(this))
{
    // Hidden explicitly, so showing the label does not show the button; that takes
    // showUnlockButton.
    unlockButton->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(unlockButton);
    checkTimer->setInterval(10);
    connect(checkTimer, &QTimer::timeout, this, &ScreenLocker::slotCheck);
    connect(unlockButton, &QPushButton::clicked, this, &ScreenLocker::slotReleaseInputDevices);
    checkTimer->start();
}

void ScreenLocker::slotLock()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Has to follow setWindowFlags, which can hide the widget.
    showFullScreen();
    raise();
    unlockButton->grabKeyboard();
    unlockButton->grabMouse();
}

void ScreenLocker::slotTest()
{
    slotLock();
}

void ScreenLocker::slotCheck()
{
    slotLock();
}

void ScreenLocker::showUnlockButton()
{
    unlockButton->show();
}

void ScreenLocker::slotFocusChanged(QWidget*, QWidget*)
{
}

void ScreenLocker::slotReleaseInputDevices()
{
    // The button holds both grabs, so they are released on it. While the locker lives, the next
    // timer tick takes them again.
    unlockButton->releaseKeyboard();
    unlockButton->releaseMouse();
    emit unlocked();
}

bool ScreenLocker::event(QEvent* event)
{
    return QLabel::event(event);
}

} // namespace QMWidgets
