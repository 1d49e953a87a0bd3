/*
 * Runs an animation beside a text for as long as the dialog is visible. Showing it starts the
 * movie and the timer; the timeout accepts the dialog, which hides it, and hiding stops both. A
 * dialog hidden early therefore gets no late timeout, and one shown again gets the full interval.
 */
#include "UpdateIndicationDialog.h"
#include "WindowFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QTimer>

namespace QMWidgets {

UpdateIndicationDialog::UpdateIndicationDialog(QWidget* parent)
    : QDialog(parent)
{
    WindowFit::keepOnScreen(this);
    // Everything below is a child of the dialog and goes with it.
    timer = new QTimer(this);
    timer->setInterval(10000);
    connect(timer, SIGNAL(timeout()), this, SLOT(slotTimeOut()));
    setMinimumHeight(70);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowOpacity(0.8);
    movieLabel = new QLabel(this);
    textLabel = new QLabel(this);
    movie = new QMovie(":/pix/loading.gif", QByteArray(), this);
    // In percent: three times the normal speed.
    movie->setSpeed(300);
    movieLabel->setMovie(movie);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addWidget(movieLabel);
    layout->addWidget(textLabel);
}

void UpdateIndicationDialog::setText(const QString& text) { textLabel->setText(text); }

void UpdateIndicationDialog::showEvent(QShowEvent* event)
{
    movie->start();
    // The movie has to be started first, since the label takes its size from the current frame.
    movieLabel->setFixedSize(movie->currentImage().size());
    QDialog::showEvent(event);
    timer->start();
}

void UpdateIndicationDialog::hideEvent(QHideEvent* event)
{
    movie->stop();
    timer->stop();
    QDialog::hideEvent(event);
}

void UpdateIndicationDialog::slotTimeOut() { accept(); }

} // namespace QMWidgets
