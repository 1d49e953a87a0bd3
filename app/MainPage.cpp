#include "MainPage.h"

#include <QMWidgets/App.h>

#include <QResizeEvent>

using QMWidgets::App;

MainPage::MainPage(QWidget* parent)
    : QMMusic::BanjoChordsMainPage(parent)
{
    const int width = App::instance()->value("Width", 480).toInt();
    const int height = App::instance()->value("Height", 560).toInt();
    resize(width, height);
    App::showHelpAtStart();
}

void MainPage::resizeEvent(QResizeEvent* event)
{
    // Every size is written at once, so the next start opens as this one ended.
    App::instance()->setValue("Width", event->size().width());
    App::instance()->setValue("Height", event->size().height());
    QMMusic::BanjoChordsMainPage::resizeEvent(event);
}
