#include "TuneButton.h"

namespace QMMusic {

TuneButton::TuneButton(QWidget* parent)
    : QPushButton(parent)
{
    connect(this, SIGNAL(pressed()), this, SIGNAL(play()));
}

void TuneButton::emitPlay() { emit play(); }

} // namespace QMMusic
