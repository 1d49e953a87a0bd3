#pragma once

#include <QMMusic/BanjoChordsMainPage.h>

// The application's window: the banjo chord page, which keeps its size in
// the settings and offers the slide show shortly after start.
class MainPage : public QMMusic::BanjoChordsMainPage
{
    Q_OBJECT
public:
    explicit MainPage(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
