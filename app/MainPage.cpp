#include "MainPage.h"

#include <QMWidgets/App.h>
#include <QMWidgets/WindowFit.h>

#include <QResizeEvent>

using QMWidgets::App;

MainPage::MainPage(QWidget* parent)
    : QMMusic::BanjoChordsMainPage(parent)
{
    const int width = App::instance()->value("Width", 480).toInt();
    const int height = App::instance()->value("Height", 560).toInt();
    // Fitted to the screen it opens on, title bar and all: a size stored on
    // a larger screen, or at a smaller scale, would hang over its edges.
    QMWidgets::WindowFit::fit(this, QSize(width, height));
    App::showHelpAtStart();
}

void MainPage::resizeEvent(QResizeEvent* event)
{
    // Every size is written at once, so the next start opens as this one ended.
    const QSize size = App::fitToScreen(event->size());
    App::instance()->setValue("Width", size.width());
    App::instance()->setValue("Height", size.height());
    QMMusic::BanjoChordsMainPage::resizeEvent(event);
}
