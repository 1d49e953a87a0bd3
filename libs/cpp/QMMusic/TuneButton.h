#pragma once

#include <QPushButton>

namespace QMMusic {

// One string of a tuner page. It asks for its tone the moment it goes down,
// not at the click that follows, so the tone starts with the finger.
class TuneButton : public QPushButton
{
    Q_OBJECT
public:
    explicit TuneButton(QWidget* parent = nullptr);

    void emitPlay();

signals:
    void play();
};

} // namespace QMMusic
