#include "MainPage.h"

#include <QMWidgets/App.h>

#include <QResizeEvent>

using QMWidgets::App;

MainPage::MainPage(QWidget* parent)
    : QMMusic::BanjoChordsMainPage(parent)
{
    const int width = App::instance()->value("Width", 480).toInt();
    const int height = App::instance()->value("Height", 560).toInt();
    resize(App::fitToScreen(QSize(width, height)));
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
